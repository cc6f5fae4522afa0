#include "player/GranatePool.h"

#include <algorithm>

#include "platform/core/Time.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Templates.h"
#include "player/GranateControl.h"

namespace orbek {

namespace {
// Slack on the effects' deadline, as the engine allows delayed destructions: game time sums
// float frame lengths.
constexpr double kDeadlineSlackSeconds = 1e-6;
// The trail and the blast.
constexpr size_t kEffectsPerGrenade = 2;

}  // namespace

GranatePool::Placement GranatePool::placementOf(const ParticleEmitter* effect) {
  if (effect == nullptr)
    return {};
  const Node& node = effect->node();
  return {node.localPosition(), node.localRotation(), node.localScale()};
}

void GranatePool::fill(const std::string& name, int count) {
  name_ = name;
  grenades_.reserve(grenades_.size() + static_cast<size_t>(std::max(count, 0)));
  for (int i = 0; i < count; ++i)
    make();
  // A grenade going off leaves its trail and blast in the world as roots of its scene.
  if (!grenades_.empty())
    grenades_.back().grenade->object().scene().reserveRoots(kEffectsPerGrenade * grenades_.size());
}

// The copy's creation and enable hooks run now, at the start, so that its first shot finds
// everything it needs already made (the particles' storage, the renderers' registration).
GranatePool::Pooled& GranatePool::make() {
  SceneObject& copy = Templates::instantiate(engine(), name_);
  copy.setActive(false);
  Pooled pooled;
  pooled.grenade = copy.getComponent<GranateControl>();
  pooled.rootScale = copy.node().localScale();
  pooled.trail = placementOf(pooled.grenade->Trail);
  pooled.blast = placementOf(pooled.grenade->Blast);
  pooled.grenade->joinPool(this);
  grenades_.push_back(pooled);
  return grenades_.back();
}

bool GranatePool::ready(const Pooled& pooled) const {
  return !pooled.effectsOut && !pooled.grenade->object().activeSelf();
}

size_t GranatePool::readyCount() const {
  return static_cast<size_t>(std::count_if(grenades_.begin(), grenades_.end(),
                                           [this](const Pooled& p) { return ready(p); }));
}

GranateControl& GranatePool::take(const glm::vec3& position, const glm::quat& rotation) {
  auto found = std::find_if(grenades_.begin(), grenades_.end(),
                            [this](const Pooled& p) { return ready(p); });
  Pooled& pooled = found != grenades_.end() ? *found : make();
  GranateControl& grenade = *pooled.grenade;
  SceneObject& object = grenade.object();
  engine().renew(object);
  grenade.rearm();
  Node& root = object.node();
  root.setLocalScale(pooled.rootScale);
  root.setPosition(position);
  root.setRotation(rotation);
  object.setActive(true);
  return grenade;
}

// Switched off where it went off, and no longer under its target: the target may be a street
// object handed out again, which must not carry it along.
void GranatePool::spent(GranateControl& grenade) {
  Pooled* pooled = entryOf(grenade);
  if (pooled == nullptr)
    return;
  SceneObject& object = grenade.object();
  object.setActive(false);
  object.node().setParent(nullptr, true);
  pooled->effectsOut = true;
  pooled->effectsBackAt = Time::time() + grenade.EffectLifetime;
}

void GranatePool::forget(GranateControl& grenade) {
  Pooled* pooled = entryOf(grenade);
  if (pooled == nullptr)
    return;
  destroyEffectsOutside(*pooled);
  grenades_.erase(grenades_.begin() + (pooled - grenades_.data()));
}

void GranatePool::onFrame() {
  const double now = Time::time() + kDeadlineSlackSeconds;
  for (Pooled& pooled : grenades_) {
    if (pooled.effectsOut && pooled.effectsBackAt <= now)
      bringEffectsBack(pooled);
    else if (carriedOffWithItsTarget(pooled))
      pooled.grenade->release();
  }
}

// A grenade stuck on a street object is switched off with it when the object's block is taken
// back behind the player; it runs no more steps of its own then, so the pool takes it back.
bool GranatePool::carriedOffWithItsTarget(const Pooled& pooled) const {
  const SceneObject& object = pooled.grenade->object();
  return !pooled.effectsOut && object.activeSelf() && !object.activeInHierarchy();
}

// Grenades in flight are left to go off and be destroyed on their own; the rest goes now, the
// effects outside when their time is over, as they would have without the pool.
void GranatePool::onDestroy() {
  for (Pooled& pooled : grenades_) {
    pooled.grenade->joinPool(nullptr);
    destroyEffectsOutside(pooled);
    if (!pooled.grenade->object().activeSelf())
      engine().destroy(pooled.grenade->object());
  }
  grenades_.clear();
}

GranatePool::Pooled* GranatePool::entryOf(const GranateControl& grenade) {
  auto found = std::find_if(grenades_.begin(), grenades_.end(),
                            [&grenade](const Pooled& p) { return p.grenade == &grenade; });
  return found != grenades_.end() ? &*found : nullptr;
}

void GranatePool::bringEffectsBack(Pooled& pooled) {
  Node& root = pooled.grenade->node();
  putBack(pooled.grenade->Trail, root, pooled.trail);
  putBack(pooled.grenade->Blast, root, pooled.blast);
  pooled.effectsOut = false;
}

// Under the switched-off grenade again, where the template put it, and empty.
void GranatePool::putBack(ParticleEmitter* effect, Node& root, const Placement& placement) {
  if (effect == nullptr)
    return;
  Node& node = effect->node();
  node.setParent(&root, false);
  node.setLocalPosition(placement.position);
  node.setLocalRotation(placement.rotation);
  node.setLocalScale(placement.scale);
  effect->reset();
}

void GranatePool::destroyEffectsOutside(const Pooled& pooled) {
  if (!pooled.effectsOut)
    return;
  const float left = static_cast<float>(pooled.effectsBackAt - Time::time());
  for (ParticleEmitter* effect : {pooled.grenade->Trail, pooled.grenade->Blast})
    if (effect != nullptr)
      engine().destroy(effect->object(), left);
}

}  // namespace orbek
