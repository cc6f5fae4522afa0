/*
 * Ties three flow component types to the strings scene data names them by, so each string must
 * stay as it is even if its class is renamed.
 */
#include "calibration/CalibrationFlowComponents.h"

#include "calibration/RecenterOnCalibration_Gvr_OVR.h"
#include "calibration/SensorOrGVR.h"
#include "calibration/StartCalibration.h"
#include "platform/scene/ComponentRegistry.h"

namespace orbek {

void registerCalibrationFlowComponents() {
  ComponentRegistry::add<SensorOrGVR>("SensorOrGVR");
  ComponentRegistry::add<RecenterOnCalibration_Gvr_OVR>("RecenterOnCalibration_Gvr_OVR");
  ComponentRegistry::add<StartCalibration>("StartCalibration");
}

}  // namespace orbek
