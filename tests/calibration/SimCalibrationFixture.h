#pragma once

#include <algorithm>
#include <memory>
#include <optional>

#include <gtest/gtest.h>

#include "LogCapture.h"
#include "calibration/CalibrationInfo.h"
#include "calibration/TPoseCalibration.h"
#include "platform/bodytracking/SimulatedSensor.h"
#include "platform/bodytracking/Tracker.h"
#include "platform/core/Maths.h"
#include "platform/core/Time.h"
#include "platform/input/InputSystem.h"
#include "platform/scene/Engine.h"
#include "tracking/CurrentUserTracker.h"
#include "tracking/ScriptedBackend.h"
#include "tracking/TrackingLoader.h"
#include "tracking/TrackingManager.h"
#include "tracking/TrackingUtils.h"

namespace orbek::testing {

inline bt::SimulatedSensorSettings instantStartUp() {
  bt::SimulatedSensorSettings settings;
  settings.startupDelaySeconds = 0.0;
  return settings;
}

// The same with small images: the skeletons and the floor do not depend on the resolution,
// and the tests that only need those run faster.
inline bt::SimulatedSensorSettings smallImages() {
  bt::SimulatedSensorSettings settings = instantStartUp();
  settings.cols = 40;
  settings.rows = 30;
  return settings;
}

// The largest angle between the span of the arms (right wrist to left wrist) and any of the
// five arm segments the T-pose test reads, in the current user's skeleton; 0 with nobody.
inline float worstTPoseSegmentAngle() {
  const auto& skeleton = CurrentUserTracker::CurrentSkeleton();
  if (!skeleton)
    return 0.0f;
  using J = bt::JointType;
  const auto at = [&](J type) { return TrackingUtils::ToVector3(skeleton->GetJoint(type)); };
  const glm::vec3 span = at(J::LeftWrist) - at(J::RightWrist);
  const glm::vec3 segments[] = {
      at(J::LeftWrist) - at(J::LeftElbow),        at(J::LeftElbow) - at(J::LeftShoulder),
      at(J::LeftShoulder) - at(J::RightShoulder), at(J::RightShoulder) - at(J::RightElbow),
      at(J::RightElbow) - at(J::RightWrist),
  };
  float worst = 0.0f;
  for (const glm::vec3& s : segments)
    worst = std::max(worst, math::angle(span, s));
  return worst;
}

// The game's tracking and calibration chain in a headless engine, fed by an engine (or a
// replay) set up by the test: the tracking manager, the current user, the calibration and
// the floor and orientation, as a start menu holds them.
class CalibrationChain {
 public:
  static constexpr float kFrame = 1.0f / 30.0f;

  // `images`: the tracker also delivers its depth, colour and user images (the floor comes
  // with the user image); without them only the skeletons.
  explicit CalibrationChain(float calibrationTime, bool trackFloorHeight = true,
                            bool images = true) {
    engine.system<InputSystem>();
    TrackingLoader::setPollSleep(passPollInterval);
    SceneObject& tracking = engine.createObject("TrackingManager");
    tracking.setActive(false);
    auto* manager = tracking.addComponent<TrackingManager>();
    manager->depthModuleOn = manager->colorModuleOn = manager->userTrackerModuleOn = images;
    tracking.setActive(true);
    engine.createObject("CurrentUser").addComponent<CurrentUserTracker>();
    SceneObject& info = engine.createObject("CalibrationInfo");
    info.setActive(false);
    auto* floor = info.addComponent<CalibrationInfo>();
    floor->useCalibrationSensorOrientation = true;
    floor->trackFloorHeight = trackFloorHeight;
    info.setActive(true);
    SceneObject& pose = engine.createObject("Calibration");
    pose.setActive(false);
    calibration = pose.addComponent<TPoseCalibration>();
    calibration->calibrationTime = calibrationTime;
    pose.setActive(true);
    TPoseCalibration::onStart.subscribe([this] {
      ++starts;
      startedAt = Time::realtimeSinceStartup();
    });
    TPoseCalibration::onFail.subscribe([this] { ++fails; });
    TPoseCalibration::Complate.subscribe([this] {
      ++completes;
      completedAt = Time::realtimeSinceStartup();
    });
  }

  void frame() {
    engine.advanceFrame(kFrame);
    worstSegment = std::max(worstSegment, worstTPoseSegmentAngle());
  }
  void run(float seconds) {
    for (float t = 0.0f; t < seconds; t += kFrame)
      frame();
  }
  // Frames until the first completion, at most `seconds`; whether it completed.
  bool runUntilComplete(float seconds) {
    for (float t = 0.0f; t < seconds && completes == 0; t += kFrame)
      frame();
    return completes > 0;
  }

  testing::LogCapture log;
  Engine engine;
  TPoseCalibration* calibration = nullptr;
  int starts = 0;
  int fails = 0;
  int completes = 0;
  double startedAt = 0.0;
  double completedAt = 0.0;
  // Over every frame with someone tracked since the chain began.
  float worstSegment = 0.0f;
};

}  // namespace orbek::testing
