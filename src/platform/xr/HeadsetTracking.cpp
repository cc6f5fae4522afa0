#include "platform/xr/HeadsetTracking.h"

#include "platform/core/Maths.h"
#include "platform/core/Time.h"
#include "platform/input/DeviceAxes.h"
#include "platform/input/Input.h"
#include "platform/xr/HeadPosePredictor.h"

namespace orbek {
namespace {

struct State {
  glm::quat offset = math::kIdentity;
  uint64_t recenters = 0;
  HeadPosePredictor predictor;
  uint64_t predictedFrame = 0;  // the frame whose own reading the predictor holds
};

State& state() {
  static State s;
  return s;
}

// The frame's own reading goes in first, timed at the frame's start, so a later reading of the
// same frame supersedes it.
HeadPosePredictor& predictorWithFrameReading() {
  State& s = state();
  if (s.predictedFrame != Time::frameCount() || s.predictor.empty()) {
    const Gyroscope& gyro = Input::gyro();
    s.predictor.add(Time::realtimeSinceStartup(), HeadsetTracking::headRotation(),
                    DeviceAxes::headRateFromDevice(gyro.rotationRateUnbiased()));
    s.predictedFrame = Time::frameCount();
  }
  return s.predictor;
}

}  // namespace

void HeadsetTracking::resetClassState() {
  state() = State{};
}

glm::quat HeadsetTracking::headRotation() {
  return glm::normalize(DeviceAxes::headFromAttitude(Input::gyro().attitude()));
}

glm::quat HeadsetTracking::centerEyeLocalRotation() {
  return glm::normalize(state().offset * headRotation());
}

glm::quat HeadsetTracking::predictedCenterEyeLocalRotation(double displaySeconds) {
  return glm::normalize(state().offset * predictorWithFrameReading().orientationAt(displaySeconds));
}

void HeadsetTracking::reportLateReading(double seconds, const glm::quat& head,
                                        const glm::vec3& bodyRate) {
  predictorWithFrameReading().add(seconds, head, bodyRate);
}

void HeadsetTracking::recenter() {
  // The head rotation is yaw * pitch * roll; cancelling its yaw leaves pitch and roll as they are.
  const float yaw = math::eulerAngles(headRotation()).y;
  state().offset = math::inverse(math::euler(0.0f, yaw, 0.0f));
  ++state().recenters;
}

glm::quat HeadsetTracking::recenterOffset() {
  return state().offset;
}

uint64_t HeadsetTracking::recenterCount() {
  return state().recenters;
}

}  // namespace orbek
