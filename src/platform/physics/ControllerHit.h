#pragma once

#include <glm/vec3.hpp>

namespace orbek {

class CharacterController;
class Collider;
class Rigidbody;
class SceneObject;

// A collider the character capsule touched while moving (Component::onControllerHit, raised
// on the components of the capsule's own object, once per collider and move).
struct ControllerHit {
  CharacterController* controller = nullptr;
  Collider* collider = nullptr;    // the collider touched
  SceneObject* object = nullptr;   // its scene object
  Rigidbody* rigidbody = nullptr;  // its rigid body, if it moves with one
  glm::vec3 point{0.0f};           // the contact point on the touched surface
  glm::vec3 normal{0.0f};          // out of the touched surface, towards the capsule
  glm::vec3 moveDirection{0.0f};   // unit direction of the whole move (zero for a standstill)
  float moveLength = 0.0f;         // how far the capsule had gone in this move when it touched
};

}  // namespace orbek
