#include "player/GranateControl.h"

#include "platform/core/Maths.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Node.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/TypeBuilder.h"
#include "player/CrashObj.h"
#include "player/GranatePool.h"

namespace orbek {

namespace {
// Most particles one grenade's blast may burst (as many as an emitter may hold).
constexpr int32_t kMaxBlastParticles = 10'000;
// Squared distance to the target under which the grenade sticks to it.
constexpr float kAttachDistance2 = 0.2f;

float squaredDistance(const glm::vec3& a, const glm::vec3& b) {
  const glm::vec3 d = a - b;
  return d.x * d.x + d.y * d.y + d.z * d.z;
}
}  // namespace

void GranateControl::onPhysicsStep() {
  // Until a gun fires it (a target to fly at, what the blast breaks, the player) the grenade
  // stays where it is.
  if (ToMove == nullptr || ExplosiveObj == nullptr || Player == nullptr)
    return;
  targetClaimed_ = targetClaimed_ || ExplosiveObj->Used();
  if (targetGone()) {
    release();
    return;
  }
  if (!Move && dueToGoOff()) {
    goOff();
    return;
  }
  const glm::vec3 position = node().position();
  const glm::vec3 target = ToMove->position();
  // Once attached this holds the grenade on the target's point, wherever the target goes.
  if (squaredDistance(position, target) < kAttachDistance2)
    attach();
  else
    node().translate(math::normalize(target - position) * speedForce);
}

// The shot claimed its target; a target no longer claimed has been put back intact since (its
// block dressed again), and one out of the world went with its block.
bool GranateControl::targetGone() const {
  return (targetClaimed_ && !ExplosiveObj->Used()) || !ExplosiveObj->object().activeInHierarchy();
}

// A helicopter blows up in the air; a street object waits until it reaches the player, so
// the blast is seen up close.
bool GranateControl::dueToGoOff() const {
  return ExplosiveObj->IsHopter ||
         squaredDistance(node().position(), Player->position()) < DistActivate;
}

void GranateControl::goOff() {
  ExplosiveObj->ActivateExplosive();
  leaveEffectBehind(Trail, 0);
  leaveEffectBehind(Blast, BlastParticles);
  leave();
}

void GranateControl::release() {
  leaveEffectBehind(Trail, 0);
  leaveEffectBehind(Blast, 0);
  leave();
}

void GranateControl::leave() {
  if (pool_ != nullptr)
    pool_->spent(*this);
  else
    engine().destroy(object());
}

// The effect stays in the world where the grenade went off and finishes; then it is cleaned
// up, or its pool brings it back.
void GranateControl::leaveEffectBehind(ParticleEmitter* effect, int32_t burst) {
  if (effect == nullptr)
    return;
  SceneObject& left = effect->object();
  left.node().setParent(nullptr, true);
  effect->stop();
  if (burst > 0)
    effect->emit(burst);
  if (pool_ == nullptr)
    engine().destroy(left, EffectLifetime);
}

void GranateControl::onDestroy() {
  if (pool_ != nullptr)
    pool_->forget(*this);
}

void GranateControl::rearm() {
  ToMove = nullptr;
  ExplosiveObj = nullptr;
  Player = nullptr;
  Move = true;
  targetClaimed_ = false;
  for (ParticleEmitter* effect : {Trail, Blast})
    if (effect != nullptr)
      effect->reset();
}

void GranateControl::fireAt(CrashObj& target, Node& player) {
  ToMove = &target.node();
  ExplosiveObj = &target;
  Player = &player;
  targetClaimed_ = target.Used();
}

void GranateControl::attach() {
  ExplosiveObj->GranateContact();
  node().setParent(ToMove, true);
  node().setPosition(ToMove->position());
  Move = false;
}

void GranateControl::reflect(TypeBuilder<GranateControl>& t) {
  t.field("ToMove", &GranateControl::ToMove);
  t.field("speedForce", &GranateControl::speedForce);
  t.field("ExplosiveObj", &GranateControl::ExplosiveObj);
  t.field("DistActivate", &GranateControl::DistActivate);
  t.field("Player", &GranateControl::Player);
  t.field("Move", &GranateControl::Move);
  t.field("Trail", &GranateControl::Trail);
  t.field("Blast", &GranateControl::Blast);
  t.field("BlastParticles", &GranateControl::BlastParticles).range(0, kMaxBlastParticles);
  t.field("EffectLifetime", &GranateControl::EffectLifetime);
}

}  // namespace orbek
