/*
 * Copies the headset's centre-eye rotation to its node each frame, leaving the position alone.
 */
#include "menu/OculusHeadPose.h"

#include "platform/scene/Node.h"
#include "platform/xr/HeadsetTracking.h"

namespace orbek {

void OculusHeadPose::onFrame() {
  node().setLocalRotation(HeadsetTracking::centerEyeLocalRotation());
}

}  // namespace orbek
