/*
 * Keeps one sensor pitch and one floor height, shared by all instances through statics. Tracker
 * frames leave their floor data in the instance, and a completed calibration turns that and the
 * current skeleton into the shared values. Independently, each frame's gyroscope rate decides
 * whether the pitch moves towards the marker orientation.
 */
#include "calibration/CalibrationInfo.h"

#include <cmath>

#include "calibration/TPoseCalibration.h"
#include "platform/core/Maths.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/TypeBuilder.h"
#include "tracking/CurrentUserTracker.h"
#include "tracking/TrackingManager.h"
#include "tracking/TrackingUtils.h"

namespace orbek {

// Resets the shared statics only; per-instance data such as floorSeen and the last floor stays.
struct CalibrationInfoState {
  static void reset() {
    CalibrationInfo::sensorOrientation = math::kIdentity;
    CalibrationInfo::sensorOrientationMarker = math::kIdentity;
    CalibrationInfo::floorHeight = CalibrationInfo::kDefaultFloorHeight;
  }
};

namespace {
// The SDK's floor point is in millimetres; the world is in metres.
constexpr float kMillimetresToMetres = 0.001f;

}  // namespace

void CalibrationInfo::resetClassState() {
  CalibrationInfoState::reset();
}

void CalibrationInfo::onStart() {
  // Comes before the early return so that an instance that does not listen to calibrations also
  // survives scene loads.
  object().markSurviveLoads();
  if (!useCalibrationSensorOrientation)
    return;
  TPoseCalibration::Complate.subscribe(this, [this] { Calibration_onSuccess(); });
  TrackingManager::onUserTrackerUpdate.subscribe(
      this, [this](const bt::UserFrame& frame) { OnUserTrackerUpdate(frame); });
}

// The subscribed handlers capture this, so they must be gone before the component is, or the next
// event would call into a destroyed object.
void CalibrationInfo::onDestroy() {
  TPoseCalibration::Complate.unsubscribe(this);
  TrackingManager::onUserTrackerUpdate.unsubscribe(this);
}

void CalibrationInfo::onFrame() {
  const float turnRate = glm::length(Input::gyro().rotationRateUnbiased()) * math::kRad2Deg;
  if (turnRate <= kFastTurnDegreesPerSecond)
    return;
  // The share follows frame time: a 0.02 s frame covers 10 * 0.02 = 0.2 of the remaining angle.
  sensorOrientation = math::slerp(sensorOrientation, sensorOrientationMarker,
                                  kPullPerSecond * Time::unscaledDeltaTime());
}

void CalibrationInfo::OnMarkerCorrectionEvent(const glm::quat& newSensorOrientation) {
  // The full target is stored although only a hundredth of the way is taken now; later fast turns
  // in onFrame cover the rest.
  sensorOrientationMarker = newSensorOrientation;
  sensorOrientation = math::slerp(sensorOrientation, newSensorOrientation, kMarkerCorrectionStep);
}

void CalibrationInfo::OnUserTrackerUpdate(const bt::UserFrame& frame) {
  userFrame = &frame;
  lastFloor = frame.Floor();
  lastFloorNormal = frame.FloorNormal();
  floorSeen = true;
}

void CalibrationInfo::Calibration_onSuccess() {
  const auto& skeleton = CurrentUserTracker::CurrentSkeleton();
  if (skeleton) {
    // Only the ratio of z to y matters, so no unit conversion is needed. A spine of (0, 1, 0.1)
    // gives about 5.7 degrees, stored as a pitch of -5.7.
    const glm::vec3 spine = TrackingUtils::ToVector3(skeleton->GetJoint(bt::JointType::Neck)) -
                            TrackingUtils::ToVector3(skeleton->GetJoint(bt::JointType::Torso));
    // The sensor sees an upright spine tilted by its own pitch; turning by the opposite
    // pitch stands it up again.
    sensorOrientation = math::euler(std::atan2(spine.z, spine.y) * -math::kRad2Deg, 0.0f, 0.0f);
  }
  if (trackFloorHeight)
    measureFloorHeight();
}

void CalibrationInfo::measureFloorHeight() {
  if (!floorSeen)
    return;
  const glm::vec3 point = TrackingUtils::ToVector3(lastFloor) * kMillimetresToMetres;
  const glm::vec3 normal = TrackingUtils::ToVector3(lastFloorNormal);
  // Rejects a near-zero normal before it is normalized; the previous height then stays.
  if (glm::dot(normal, normal) <= kMinFloorNormalSqrLength)
    return;
  // The sensor's signed distance above the plane through the floor point.
  floorHeight = -glm::dot(glm::normalize(normal), point);
}

void CalibrationInfo::reflect(TypeBuilder<CalibrationInfo>& t) {
  t.field("useCalibrationSensorOrientation", &CalibrationInfo::useCalibrationSensorOrientation);
  t.field("trackFloorHeight", &CalibrationInfo::trackFloorHeight);
  t.operation("Calibration_onSuccess", &CalibrationInfo::Calibration_onSuccess);
}

}  // namespace orbek
