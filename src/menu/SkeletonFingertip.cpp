/*
 * Each frame converts the chosen fingertip from sensor millimetres to metres in the parent's space
 * and moves the node there.
 */
#include "menu/SkeletonFingertip.h"

#include "calibration/CalibrationInfo.h"
#include "platform/scene/Node.h"
#include "tracking/CurrentUserTracker.h"
#include "tracking/TrackingUtils.h"

namespace orbek {

void SkeletonFingertip::onFrame() {
  const auto& skeleton = CurrentUserTracker::CurrentSkeleton();
  if (!skeleton)
    return;
  const bt::Joint& tip =
      skeleton->GetJoint(rightHand ? bt::JointType::RightFingertip : bt::JointType::LeftFingertip);
  // A reading of 2000 becomes 2 m. The floor height is added after the rotation, so the sensor's
  // pitch does not tilt it.
  const glm::vec3 sensorMetres = kMetresPerMillimetre * TrackingUtils::ToVector3(tip);
  const glm::vec3 room = glm::vec3(0.0f, CalibrationInfo::FloorHeight(), 0.0f) +
                         CalibrationInfo::SensorOrientation() * sensorMetres;
  node().setLocalPosition(room);
}

}  // namespace orbek
