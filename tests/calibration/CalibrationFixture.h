#pragma once

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "LogCapture.h"
#include "calibration/TPoseCalibration.h"
#include "platform/bodytracking/SkeletonData.h"
#include "platform/input/InputSystem.h"
#include "platform/scene/Engine.h"
#include "tracking/CurrentUserTracker.h"

namespace orbek::testing {

// Joint positions (millimetres, sensor frame) of one tracked user.
struct PosedJoint {
  bt::JointType type;
  glm::vec3 position;
  float confidence = 1.0f;
};

// A headless engine with input, a current user whose skeleton the test poses directly, and a
// log of the calibration's events in the order they came.
class CalibrationFixture : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 30.0f;
  static constexpr int kUser = 1;

  CalibrationFixture() {
    engine.system<InputSystem>();
    TPoseCalibration::onStart.subscribe([this] { events.push_back("start"); });
    TPoseCalibration::onProgress.subscribe([this](float p) {
      progress.push_back(p);
      events.push_back("progress");
    });
    TPoseCalibration::onFail.subscribe([this] { events.push_back("fail"); });
    TPoseCalibration::Complate.subscribe([this] { events.push_back("complete"); });
  }

  void listenToSuccess() {
    TPoseCalibration::onSuccess.subscribe([this](const glm::quat& head) {
      headAngles.push_back(head);
      events.push_back("success");
    });
  }

  // A calibration set up by `configure` before its hooks run, as a scene sets it.
  TPoseCalibration& addCalibration(const std::function<void(TPoseCalibration&)>& configure = {},
                                   const std::string& name = "Calibration") {
    SceneObject& object = engine.createObject(name);
    object.setActive(false);
    auto* calibration = object.addComponent<TPoseCalibration>();
    calibration->calibrationTime = 1.0f;
    if (configure)
      configure(*calibration);
    object.setActive(true);
    return *calibration;
  }

  // The current user now stands in these joints (all others unseen).
  static void show(const std::vector<PosedJoint>& joints) {
    bt::Skeleton skeleton;
    skeleton.ID = kUser;
    for (const PosedJoint& j : joints) {
      bt::Joint& joint = skeleton.joint(j.type);
      joint.Real = {j.position.x, j.position.y, j.position.z};
      joint.Confidence = j.confidence;
    }
    bt::SkeletonData data;
    data.reset(0);
    data.addSkeleton(skeleton);
    CurrentUserTracker::HandleSkeletonUpdate(data);
  }
  static void showNobody() {
    bt::SkeletonData data;
    data.reset(0);
    CurrentUserTracker::HandleSkeletonUpdate(data);
  }

  void frames(int count, float realDt = kFrame) {
    for (int i = 0; i < count; ++i)
      engine.advanceFrame(realDt);
  }
  // Frames until the calibration completes (or `limit` frames); the number of frames run.
  int framesUntilComplete(int limit, float realDt = kFrame) {
    for (int i = 1; i <= limit; ++i) {
      engine.advanceFrame(realDt);
      if (!events.empty() && events.back() == "complete")
        return i;
    }
    return -1;
  }
  size_t count(const std::string& event) const {
    size_t n = 0;
    for (const std::string& e : events)
      n += e == event ? 1 : 0;
    return n;
  }
  // The events without the progress entries, which are counted apart.
  std::vector<std::string> milestones() const {
    std::vector<std::string> out;
    for (const std::string& e : events)
      if (e != "progress")
        out.push_back(e);
    return out;
  }

  LogCapture log;
  Engine engine;
  std::vector<std::string> events;
  std::vector<float> progress;
  std::vector<glm::quat> headAngles;
};

// A straight T-pose facing the sensor 2 m away, upright, its left (+x) arm and right arm level.
inline std::vector<PosedJoint> exactTPose(float lift = 0.0f) {
  using J = bt::JointType;
  const float z = 2000.0f;
  return {
      {J::Head, {0, 1700 + lift, z}},
      {J::Neck, {0, 1500 + lift, z}},
      {J::Torso, {0, 1250 + lift, z}},
      {J::LeftShoulder, {180, 1450 + lift, z}},
      {J::LeftElbow, {480, 1450 + lift, z}},
      {J::LeftWrist, {730, 1450 + lift, z}},
      {J::RightShoulder, {-180, 1450 + lift, z}},
      {J::RightElbow, {-480, 1450 + lift, z}},
      {J::RightWrist, {-730, 1450 + lift, z}},
  };
}

// The same pose with one joint moved.
inline std::vector<PosedJoint> with(std::vector<PosedJoint> pose, bt::JointType type,
                                    glm::vec3 offset, float confidence = 1.0f) {
  for (PosedJoint& j : pose)
    if (j.type == type) {
      j.position += offset;
      j.confidence = confidence;
    }
  return pose;
}

}  // namespace orbek::testing
