#include "calibration/SensorOrGVR.h"

#include "calibration/TPoseCalibration.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Node.h"
#include "platform/scene/TypeBuilder.h"
#include "platform/xr/HeadsetTracking.h"
#include "settings/ORBEKSittings.h"

namespace orbek {

void SensorOrGVR::onStart() {
  if (ORBEKSittings::Sensor())
    TPoseCalibration::onSuccess.subscribe(this,
                                          [this](const glm::quat& rot) { NativeRecenter(rot); });
  if (auto* render = engine().findSystem<RenderSystem>()) {
    fitEyesToViewer(render->viewer());
    drawnHead_.attach(*render, mainCam->node(),
                      [this] { return followsHeadset() && isActiveAndEnabled(); });
  }
}

// Without the sensor and without a gyroscope the phone cannot tell where the head points, so
// the head is left to whatever else turns it.
bool SensorOrGVR::followsHeadset() const {
  return ORBEKSittings::Sensor() || ORBEKSittings::haveGyro();
}

void SensorOrGVR::onFrame() {
  if (followsHeadset())
    mainCam->node().setLocalRotation(HeadsetTracking::centerEyeLocalRotation());
}

// Without lenses the rig's own eyes stay as the scene sets them.
void SensorOrGVR::fitEyesToViewer(const ViewerProfile& viewer) {
  if (!viewer.hasLens())
    return;
  const float half = viewer.interLensMetres * 0.5f;
  for (Camera* eye : {Left, Right}) {
    glm::vec3 place = eye->node().localPosition();
    place.x = eye == Left ? -half : half;
    eye->node().setLocalPosition(place);
    eye->setFieldOfView(viewer.fieldOfViewDegrees);
  }
}

void SensorOrGVR::onDestroy() {
  TPoseCalibration::onSuccess.unsubscribeAll(this);
  drawnHead_.detach();
}

void SensorOrGVR::NativeRecenter(const glm::quat& /*rot*/) {
  HeadsetTracking::recenter();
}

void SensorOrGVR::reflect(TypeBuilder<SensorOrGVR>& t) {
  t.field("mainCam", &SensorOrGVR::mainCam).required();
  t.field("Left", &SensorOrGVR::Left).required();
  t.field("Right", &SensorOrGVR::Right).required();
}

}  // namespace orbek
