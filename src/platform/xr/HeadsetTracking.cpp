#include "platform/xr/HeadsetTracking.h"

#include "platform/core/ClassState.h"
#include "platform/core/Maths.h"
#include "platform/input/DeviceAxes.h"
#include "platform/input/Input.h"

namespace orbek {
namespace {

struct State {
  glm::quat offset = math::kIdentity;
  uint64_t recenters = 0;
};

State& state() {
  static State s;
  return s;
}

ORBEK_CLASS_STATE([] { state() = State{}; });

}  // namespace

glm::quat HeadsetTracking::headRotation() {
  return glm::normalize(DeviceAxes::headFromAttitude(Input::gyro().attitude()));
}

glm::quat HeadsetTracking::centerEyeLocalRotation() {
  return glm::normalize(state().offset * headRotation());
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
