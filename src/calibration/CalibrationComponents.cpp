/*
 * Binds the T-pose calibration and the sensor placement to scene data. The reflect functions tie
 * text names to members, and registerCalibrationComponents enters both types and the pose labels
 * in the registries under the names that scenes use.
 */
#include "calibration/CalibrationComponents.h"

#include "calibration/CalibrationInfo.h"
#include "calibration/TPoseCalibration.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/EnumRegistry.h"
#include "platform/scene/TypeBuilder.h"

namespace orbek {

// The scene picks the pose and its tolerances; the rest is the calibration's own state.
void TPoseCalibration::reflect(TypeBuilder<TPoseCalibration>& t) {
  t.field("calibrationType", &TPoseCalibration::calibrationType);
  t.field("calibrationTime", &TPoseCalibration::calibrationTime);
  t.field("maxAngle", &TPoseCalibration::maxAngle);
  t.field("maxSqrDifference", &TPoseCalibration::maxSqrDifference);
  t.operation("StartCalibration", &TPoseCalibration::StartCalibration);
}

// Only the two switches are scene-set; the user frame, pitch and floor height stay out because
// calibration fills them at run time.
void CalibrationInfo::reflect(TypeBuilder<CalibrationInfo>& t) {
  t.field("useCalibrationSensorOrientation", &CalibrationInfo::useCalibrationSensorOrientation);
  t.field("trackFloorHeight", &CalibrationInfo::trackFloorHeight);
  // onStart also subscribes this handler to TPoseCalibration::Complate when
  // useCalibrationSensorOrientation is set.
  t.operation("Calibration_onSuccess", &CalibrationInfo::Calibration_onSuccess);
}

void registerCalibrationComponents() {
  using Type = TPoseCalibration::CalibrationType;
  // The label list is written by hand, so a new pose needs its own pair here.
  EnumRegistry::add<Type>(
      "CalibrationType",
      {{"TPose", Type::TPose}, {"RightHand90DegreesUTurn", Type::RightHand90DegreesUTurn}});
  ComponentRegistry::add<TPoseCalibration>("TPoseCalibration");
  ComponentRegistry::add<CalibrationInfo>("CalibrationInfo");
}

}  // namespace orbek
