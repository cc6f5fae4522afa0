#include "calibration/CalibrationComponents.h"

#include "calibration/CalibrationInfo.h"
#include "calibration/TPoseCalibration.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/EnumRegistry.h"

namespace orbek {

void registerCalibrationComponents() {
  using Type = TPoseCalibration::CalibrationType;
  EnumRegistry::add<Type>(
      "CalibrationType",
      {{"TPose", Type::TPose}, {"RightHand90DegreesUTurn", Type::RightHand90DegreesUTurn}});
  ComponentRegistry::add<TPoseCalibration>("TPoseCalibration");
  ComponentRegistry::add<CalibrationInfo>("CalibrationInfo");
}

}  // namespace orbek
