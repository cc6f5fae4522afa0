/*
 * Two independent entry points: one ties scene-data names to component types and enum values, the
 * other gives ClassState the static reset functions of five calibration classes.
 */
#include "calibration/CalibrationComponents.h"

#include "calibration/CalibrationInfo.h"
#include "calibration/IMURotation.h"
#include "calibration/RGBCalibrationVisualizer.h"
#include "calibration/SensorDisconnectChecker.h"
#include "calibration/TPoseCalibration.h"
#include "platform/core/ClassState.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/EnumRegistry.h"

namespace orbek {

void registerCalibrationComponents() {
  using Type = TPoseCalibration::CalibrationType;
  // These strings are matched as text, so a renamed C++ enumerator must keep its old string here
  // for existing scene data to resolve.
  EnumRegistry::add<Type>(
      "CalibrationType",
      {{"TPose", Type::TPose}, {"RightHand90DegreesUTurn", Type::RightHand90DegreesUTurn}});
  ComponentRegistry::add<TPoseCalibration>("TPoseCalibration");
  ComponentRegistry::add<CalibrationInfo>("CalibrationInfo");
}

void registerCalibrationClassState() {
  // Only function pointers are handed over; no state changes until the resets are run.
  ClassState::add(&TPoseCalibration::resetClassState);
  ClassState::add(&SensorDisconnectChecker::resetClassState);
  ClassState::add(&IMURotation::resetClassState);
  ClassState::add(&RGBCalibrationVisualizer::resetClassState);
  ClassState::add(&CalibrationInfo::resetClassState);
}

}  // namespace orbek
