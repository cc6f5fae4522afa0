#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/scene/Component.h"

namespace orbek {

class GranateControl;
class Node;
class ParticleEmitter;
class SceneObject;

// The hand gun's grenades, made ahead when the gun starts and used again, so that a shot makes
// and frees nothing. A grenade that has gone off is switched off at once; its trail and blast
// stay in the world where it went off for their lifetime and then come back under it, and only
// then it is ready again. Handed out again a grenade is as its template made it: placed where
// it is fired, in flight, its effects empty, and renewed (Engine::renew), so that it runs after
// everything made before it as a fresh copy would. When every grenade is out, one more is made
// from the template and kept.
class GranatePool : public Component {
 public:
  const char* typeName() const override { return "GranatePool"; }

  // Makes `count` grenades of the template named `name`, switched off. The name is kept for
  // the grenades made later.
  void fill(const std::string& name, int count);
  // A grenade at a world position and rotation, switched on and in flight; its target is for
  // the caller to set.
  GranateControl& take(const glm::vec3& position, const glm::quat& rotation);

  // Grenades made, and those of them ready to be handed out.
  size_t size() const { return grenades_.size(); }
  size_t readyCount() const;

  // Told by a grenade of the pool: it has gone off, its effects left in the world.
  void spent(GranateControl& grenade);
  // Told by a grenade of the pool: it is being destroyed (with its target or its scene).
  void forget(GranateControl& grenade);

  void onFrame() override;
  void onDestroy() override;

 private:
  // A node's local placement as the template made it.
  struct Placement {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};
  };
  struct Pooled {
    GranateControl* grenade = nullptr;
    glm::vec3 rootScale{1.0f};  // its position and rotation are given by each shot
    Placement trail, blast;
    bool effectsOut = false;     // the trail and blast are in the world, the grenade is off
    double effectsBackAt = 0.0;  // game time when they come back
  };

  static Placement placementOf(const ParticleEmitter* effect);
  Pooled& make();
  bool ready(const Pooled& pooled) const;
  bool carriedOffWithItsTarget(const Pooled& pooled) const;
  Pooled* entryOf(const GranateControl& grenade);
  void bringEffectsBack(Pooled& pooled);
  void putBack(ParticleEmitter* effect, Node& root, const Placement& placement);
  void destroyEffectsOutside(const Pooled& pooled);

  std::string name_;
  std::vector<Pooled> grenades_;
};

}  // namespace orbek
