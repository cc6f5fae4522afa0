#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace orbek {

// One reading of the phone's gyroscope service, in the device's own axes (see DeviceAxes).
struct GyroscopeReading {
  glm::quat attitude{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 gravity{0.0f, -1.0f, 0.0f};  // g, towards the world's down
  glm::vec3 userAcceleration{0.0f};      // g, with gravity removed
  glm::vec3 rotationRate{0.0f};          // radians per second, as measured
  glm::vec3 rotationRateUnbiased{0.0f};  // radians per second, drift removed
};

// The gyroscope as the game reads it: this frame's reading and the switch the game turns on
// before it relies on the sensor. The readings are reported whether or not the switch is on;
// a phone back end switches the sensor itself on and off with it.
class Gyroscope {
 public:
  bool enabled() const { return enabled_; }
  void setEnabled(bool enabled) { enabled_ = enabled; }

  const glm::quat& attitude() const { return reading_.attitude; }
  const glm::vec3& gravity() const { return reading_.gravity; }
  const glm::vec3& userAcceleration() const { return reading_.userAcceleration; }
  const glm::vec3& rotationRate() const { return reading_.rotationRate; }
  const glm::vec3& rotationRateUnbiased() const { return reading_.rotationRateUnbiased; }
  const GyroscopeReading& reading() const { return reading_; }

 private:
  friend class Input;
  bool enabled_ = false;
  GyroscopeReading reading_;
};

}  // namespace orbek
