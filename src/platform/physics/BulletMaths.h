#pragma once

#include <LinearMath/btQuaternion.h>
#include <LinearMath/btTransform.h>
#include <LinearMath/btVector3.h>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

// Conversions between the game's glm types and Bullet's. Both use the same component order and
// the same quaternion algebra, so a pose means the same thing on either side.
namespace orbek::bullet {

inline btVector3 toBullet(const glm::vec3& v) {
  return {v.x, v.y, v.z};
}

inline glm::vec3 toGlm(const btVector3& v) {
  return {static_cast<float>(v.x()), static_cast<float>(v.y()), static_cast<float>(v.z())};
}

inline btQuaternion toBullet(const glm::quat& q) {
  return {q.x, q.y, q.z, q.w};
}

inline glm::quat toGlm(const btQuaternion& q) {
  return {static_cast<float>(q.w()), static_cast<float>(q.x()), static_cast<float>(q.y()),
          static_cast<float>(q.z())};
}

inline btTransform toBullet(const glm::vec3& position, const glm::quat& rotation) {
  return btTransform(toBullet(rotation), toBullet(position));
}

}  // namespace orbek::bullet
