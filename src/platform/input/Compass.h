#pragma once

#include <glm/vec3.hpp>

namespace orbek {

// The magnetometer as the game reads it: this frame's raw field vector in microtesla, in the
// phone's natural (portrait) axes (see DeviceAxes), and the switch the game turns on before
// it relies on the sensor. As with the gyroscope, readings come whether or not it is on.
class Compass {
 public:
  bool enabled() const { return enabled_; }
  void setEnabled(bool enabled) { enabled_ = enabled; }
  const glm::vec3& rawVector() const { return rawVector_; }

 private:
  friend class Input;
  bool enabled_ = false;
  glm::vec3 rawVector_{0.0f};
};

}  // namespace orbek
