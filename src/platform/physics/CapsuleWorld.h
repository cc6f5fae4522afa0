#pragma once

#include <cstdint>
#include <span>

#include "platform/physics/ControllerHit.h"

class btCollisionObject;
class btCollisionWorld;

namespace orbek {

class CharacterController;
class Collider;
class Engine;
class SceneObject;

// What a character capsule needs of the physics world it moves in: to enter and leave it, to
// find the world's placements up to date before it sweeps, to tell the world where it stands
// now, and to have its controller hits reported. The physics world implements it; the capsule
// knows nothing else of the world.
class CapsuleWorld {
 public:
  virtual void addCapsule(CharacterController& capsule) = 0;
  virtual void removeCapsule(CharacterController& capsule) = 0;
  // Everything the capsule may meet stands where its node is now, with bounds a sweep can
  // rely on.
  virtual void prepareQueries() = 0;
  // Counts what could have moved something into a capsule standing still: while it is
  // unchanged, a capsule that stopped clear of everything still is.
  virtual uint64_t changes() const = 0;
  // The capsule's collision object moved: its broadphase bounds are stale.
  virtual void boundsMoved(btCollisionObject& object) = 0;
  // The capsule's collision object changed shape: cached contact maths for it is dropped.
  virtual void dropContacts(btCollisionObject& object) = 0;
  // Tells the capsule's object about the colliders it touched in one move.
  virtual void reportControllerHits(CharacterController& capsule,
                                    std::span<const ControllerHit> hits) = 0;
  // Bullet's world, for the capsule's sweeps and overlap tests.
  virtual btCollisionWorld& collisionWorld() = 0;
  // The collider of a collision object (for a body: of its child shape), or nullptr.
  virtual Collider* colliderAt(const btCollisionObject& object, int childIndex) const = 0;
  // The scene object a collision object stands for: a body's own, or a loose collider's.
  virtual const SceneObject* objectAt(const btCollisionObject& object) const = 0;

 protected:
  ~CapsuleWorld() = default;
};

// The physics world of `engine`, as a capsule sees it.
CapsuleWorld& capsuleWorldOf(Engine& engine);

}  // namespace orbek
