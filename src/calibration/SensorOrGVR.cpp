#include "calibration/SensorOrGVR.h"

#include "calibration/TPoseCalibration.h"
#include "platform/render/Camera.h"
#include "platform/scene/Node.h"
#include "platform/xr/HeadsetTracking.h"
#include "settings/ORBEKSittings.h"

namespace orbek {

void SensorOrGVR::onStart() {
  if (ORBEKSittings::Sensor())
    TPoseCalibration::onSuccess.subscribe(this,
                                          [this](const glm::quat& rot) { NativeRecenter(rot); });
}

// Without the sensor and without a gyroscope the phone cannot tell where the head points, so
// the head is left to whatever else turns it.
void SensorOrGVR::onFrame() {
  if (ORBEKSittings::Sensor() || ORBEKSittings::haveGyro())
    mainCam->node().setLocalRotation(HeadsetTracking::centerEyeLocalRotation());
}

void SensorOrGVR::onDestroy() {
  TPoseCalibration::onSuccess.unsubscribeAll(this);
}

void SensorOrGVR::NativeRecenter(const glm::quat& /*rot*/) {
  HeadsetTracking::recenter();
}

}  // namespace orbek
