#pragma once

#include <glm/gtc/quaternion.hpp>

#include "platform/bodytracking/UserFrame.h"
#include "platform/scene/Component.h"

namespace orbek {

template <class T>
class TypeBuilder;

// Places the depth sensor's view in the game world: the sensor's pitch, which turns sensor
// positions into world ones, and its height above the floor. The avatar stands its joints at
// (0, FloorHeight, 0) + SensorOrientation x (joint in metres), so the world's origin lies on
// the floor below the sensor. A completed T-pose calibration sets both, from the player's
// spine and from the floor the tracker sees; between calibrations a fast turn of the phone
// pulls the pitch towards the marker orientation. The values are class-wide and live for the
// process; every instance survives scene loads.
class CalibrationInfo : public Component {
 public:
  // Phone turns faster than this (degrees per second) pull the pitch towards the marker.
  static constexpr float kFastTurnDegreesPerSecond = 10.0f;
  // Share of the remaining angle the pull covers per second of real time.
  static constexpr float kPullPerSecond = 10.0f;
  // A marker correction moves the pitch this share of the way at once.
  static constexpr float kMarkerCorrectionStep = 0.01f;
  // A floor normal whose squared length is this or less says nothing about the floor.
  static constexpr float kMinFloorNormalSqrLength = 0.01f;
  // The sensor's height before any calibration, metres.
  static constexpr float kDefaultFloorHeight = 1.0f;

  const char* typeName() const override { return "CalibrationInfo"; }
  static void reflect(TypeBuilder<CalibrationInfo>& t);

  // ---- scene-set
  bool useCalibrationSensorOrientation = false;  // listen to calibrations and the floor
  bool trackFloorHeight = false;                 // a calibration also measures the floor

  // ---- run-time state
  // The tracking manager's latest user frame; the manager keeps it until the next one.
  const bt::UserFrame* userFrame = nullptr;
  // The floor that frame showed (point in millimetres, normal), kept past the frame itself:
  // the calibration view switches the user module off on the calibration's success, which
  // drops the manager's frame before the completion reaches this component.
  bt::Vector3 lastFloor;
  bt::Vector3 lastFloorNormal;
  bool floorSeen = false;

  static glm::quat SensorOrientation() { return sensorOrientation; }
  static float FloorHeight() { return floorHeight; }
  static void SetSensorHeightManually(float newHeight) { floorHeight = newHeight; }

  void OnMarkerCorrectionEvent(const glm::quat& newSensorOrientation);
  // Handler of the calibration's completion: pitch from the spine, height from the floor.
  void Calibration_onSuccess();
  void OnUserTrackerUpdate(const bt::UserFrame& frame);

  void onStart() override;
  void onFrame() override;
  void onDestroy() override;

  // Returns the class-wide state to how a fresh process has it; listed with the module's
  // other class-state resets so the test harness can start every test clean.
  static void resetClassState();

 private:
  friend struct CalibrationInfoState;
  void measureFloorHeight();

  static inline glm::quat sensorOrientation{1, 0, 0, 0};
  static inline glm::quat sensorOrientationMarker{1, 0, 0, 0};
  static inline float floorHeight = kDefaultFloorHeight;
};

}  // namespace orbek
