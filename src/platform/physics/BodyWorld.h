#pragma once

#include <glm/vec3.hpp>

class btCollisionObject;

namespace orbek {

class Engine;
class Rigidbody;

// What a rigid body needs of the physics world: to enter and leave it, to be taken out of
// Bullet's world and put back (to change its shape or kind), to tell it that it was put
// somewhere new, and the gravity it falls with. The physics world implements it.
class BodyWorld {
 public:
  virtual void addBody(Rigidbody& body) = 0;
  virtual void removeBody(Rigidbody& body) = 0;
  virtual void insertBody(Rigidbody& body) = 0;
  virtual void extractBody(Rigidbody& body) = 0;
  // The body's collision object moved or changed shape: its broadphase bounds are stale.
  virtual void boundsMoved(btCollisionObject& object) = 0;
  virtual const glm::vec3& gravity() const = 0;

 protected:
  ~BodyWorld() = default;
};

// The physics world of `engine`, as a body sees it.
BodyWorld& bodyWorldOf(Engine& engine);

}  // namespace orbek
