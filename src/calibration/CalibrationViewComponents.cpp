/*
 * Enters the calibration's view, disconnect and head rotation components in the registry, so that
 * scene data can name them.
 */
#include "calibration/CalibrationViewComponents.h"

#include "calibration/IMUMarkerRotation.h"
#include "calibration/IMUMarkerRotationFollower.h"
#include "calibration/IMURotation.h"
#include "calibration/MarkerData.h"
#include "calibration/RGBCalibrationVisualizer.h"
#include "calibration/SensorDisconnectChecker.h"
#include "platform/scene/ComponentRegistry.h"

namespace orbek {

// Only registration happens here; IMURotation and its two tags define reflect in their own source
// files, where new scene-set fields are bound.
void registerCalibrationViewComponents() {
  ComponentRegistry::add<SensorDisconnectChecker>("SensorDisconnectChecker");
  ComponentRegistry::add<RGBCalibrationVisualizer>("RGBCalibrationVisualizer");
  ComponentRegistry::add<IMURotation>("IMURotation");
  ComponentRegistry::add<IMUMarkerRotation>("IMUMarkerRotation");
  ComponentRegistry::add<IMUMarkerRotationFollower>("IMUMarkerRotationFollower");
  ComponentRegistry::add<MarkerData>("MarkerData");
}

}  // namespace orbek
