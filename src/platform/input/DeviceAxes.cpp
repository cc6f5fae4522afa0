/*
 * Derives gyroscope, accelerometer and compass readings from a head rotation: the conjugate takes
 * world vectors into the head's frame, then the header's mirrors take them into device or compass
 * axes.
 */
#include "platform/input/DeviceAxes.h"

#include <cmath>

#include <glm/geometric.hpp>

namespace orbek {

GyroscopeReading DeviceAxes::gyroscopeFor(const glm::quat& head, const glm::quat& previousHead,
                                          float dt, const glm::vec3& userAccelerationWorld) {
  // The conjugate is the inverse only for a unit quaternion, so head must be normalised.
  const glm::quat worldToHead = glm::conjugate(head);
  GyroscopeReading reading;
  reading.attitude = attitudeFromHead(head);
  reading.gravity = deviceFromHead(worldToHead * kWorldDown);
  reading.userAcceleration = deviceFromHead(worldToHead * userAccelerationWorld);
  if (dt > 0.0f) {
    const glm::vec3 headRate = bodyRotationVector(previousHead, head) / dt;
    reading.rotationRateUnbiased = deviceRateFromHead(headRate);
  }
  // The stand-ins have no drift to remove.
  reading.rotationRate = reading.rotationRateUnbiased;
  return reading;
}

glm::vec3 DeviceAxes::accelerometerFor(const GyroscopeReading& reading) {
  return reading.gravity + reading.userAcceleration;
}

glm::vec3 DeviceAxes::compassFor(const glm::quat& head) {
  return compassRawFromHead(glm::conjugate(head) * kEarthField);
}

glm::vec3 DeviceAxes::bodyRotationVector(const glm::quat& from, const glm::quat& to) {
  glm::quat delta = glm::conjugate(from) * to;
  // q and -q are the same turn; with w not negative the angle is at most pi, so 350 degrees comes
  // out as 10 degrees the other way.
  if (delta.w < 0.0f)
    delta = -delta;
  const glm::vec3 axis{delta.x, delta.y, delta.z};
  const float sine = glm::length(axis);
  // With no turn, the division by sine below would be zero by zero.
  if (sine < 1e-9f)
    return glm::vec3(0.0f);
  const float angle = 2.0f * std::atan2(sine, delta.w);
  return axis * (angle / sine);
}

}  // namespace orbek
