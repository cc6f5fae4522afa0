#pragma once

#include <array>
#include <cstddef>
#include <span>

#include <glm/vec3.hpp>

namespace orbek {

class Collider;
class Rigidbody;
class SceneObject;

// One point of a physical contact, as seen by one of the two colliders.
struct ContactPoint {
  glm::vec3 point{0.0f};    // on the surface of the other collider
  glm::vec3 normal{0.0f};   // out of the other collider, towards this one
  float separation = 0.0f;  // negative while the two overlap
  Collider* thisCollider = nullptr;
  Collider* otherCollider = nullptr;
};

// What a component learns when a physical contact of its object's collider with another one
// begins (Component::onCollision). Everything but the points is about the other party.
struct Collision {
  static constexpr std::size_t kMaxContacts = 4;

  Collider* collider = nullptr;    // the other collider
  SceneObject* object = nullptr;   // its scene object
  Rigidbody* rigidbody = nullptr;  // its rigid body, if it moves with one
  std::array<ContactPoint, kMaxContacts> contacts{};
  std::size_t contactCount = 0;

  std::span<const ContactPoint> contactPoints() const { return {contacts.data(), contactCount}; }
};

}  // namespace orbek
