#include "platform/xr/HeadPosePredictor.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "platform/input/DeviceAxes.h"

namespace orbek {

void HeadPosePredictor::add(double seconds, const glm::quat& orientation) {
  glm::vec3 rate{0.0f};
  if (hasSample_ && seconds > seconds_)
    rate = DeviceAxes::bodyRotationVector(orientation_, orientation) /
           static_cast<float>(seconds - seconds_);
  add(seconds, orientation, rate);
}

void HeadPosePredictor::add(double seconds, const glm::quat& orientation,
                            const glm::vec3& bodyRate) {
  // A reading older than the one held arrived late and says nothing new.
  if (hasSample_ && seconds < seconds_)
    return;
  hasSample_ = true;
  seconds_ = seconds;
  orientation_ = glm::normalize(orientation);
  bodyRate_ = bodyRate;
}

glm::quat HeadPosePredictor::orientationAt(double seconds) const {
  const float lead = static_cast<float>(std::clamp(seconds - seconds_, 0.0, kMaxLeadSeconds));
  const float speed = glm::length(bodyRate_);
  if (lead <= 0.0f || speed < kStillRadiansPerSecond)
    return orientation_;
  // A body-frame turn applies after the orientation held (a x b applies b first).
  const glm::quat turn = glm::angleAxis(speed * lead, bodyRate_ / speed);
  return glm::normalize(orientation_ * turn);
}

}  // namespace orbek
