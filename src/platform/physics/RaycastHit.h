#pragma once

#include <glm/vec3.hpp>

namespace orbek {

class Collider;
class Rigidbody;
class SceneObject;

// The nearest collider a ray met.
struct RaycastHit {
  glm::vec3 point{0.0f};
  glm::vec3 normal{0.0f};  // of the surface hit, facing the ray's origin
  float distance = 0.0f;   // from the ray's origin to the point
  Collider* collider = nullptr;
  SceneObject* object = nullptr;   // the collider's scene object
  Rigidbody* rigidbody = nullptr;  // its rigid body, if it moves with one
};

}  // namespace orbek
