#pragma once

#include <cstdint>
#include <string>

#include "platform/scene/Component.h"

class btCollisionObject;

namespace orbek {

class PhysicsWorld;
class Rigidbody;

// Base of everything the physics world can touch: box colliders and the character capsule.
// A collider takes part in the world while it is active and enabled; switching it off takes
// it out at once (ray casts, moves and contacts no longer see it), switching it on puts it in
// at once where its node is.
class Collider : public Component {
 public:
  ~Collider() override;

  bool isTrigger() const { return isTrigger_; }
  // For a trigger: the layers (bit n: layer n) whose colliders pass through it unheard, so that
  // neither it nor they hear of the entry. Nothing is excluded by default.
  uint32_t excludeLayers() const { return excludeLayers_; }
  void setExcludeLayers(uint32_t layers) { excludeLayers_ = layers; }
  // Whether `other` entering this trigger, or this collider entering `other`, is excluded.
  bool excludesEntry(const Collider& other) const;
  // The rigid body this collider moves with, or nullptr for scenery.
  virtual Rigidbody* attachedRigidbody() const = 0;
  // The tag of the collider's object, as the game compares it.
  const std::string& tag() const;
  // True while the collider is part of the physics world.
  bool inWorld() const { return world_ != nullptr; }
  // In the world and neither it nor its object is being destroyed: it may be touched.
  bool touchable() const;
  // True when this collider's object is `root` or lies below it.
  bool belongsTo(const SceneObject& root) const { return isWithin(object(), root); }
  // True for the character capsule, which carries the colliders below it.
  bool isCapsule() const { return isCapsule_; }
  // True when `object` is `root` or lies below it.
  static bool isWithin(const SceneObject& object, const SceneObject& root);
  // Identity within the world, in order of first entry; orders contact reports.
  uint32_t colliderId() const { return id_; }
  // The Bullet object that stands for it: its own, or its body's.
  virtual const btCollisionObject& collisionObject() const = 0;

 protected:
  // Keeps the collider's place in the world up to date with its node (before each step).
  virtual void followNode() = 0;

  PhysicsWorld* world_ = nullptr;
  bool isTrigger_ = false;
  bool isCapsule_ = false;
  uint32_t excludeLayers_ = 0;

 private:
  friend class PhysicsWorld;
  uint32_t id_ = 0;
};

}  // namespace orbek
