#include "calibration/TPoseCalibration.h"

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CalibrationFixture.h"
#include "calibration/CalibrationComponents.h"
#include "platform/core/Maths.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/scene/SceneLoader.h"
#include "platform/scene/SceneManager.h"

namespace orbek {
namespace {

using J = bt::JointType;
using testing::exactTPose;
using testing::PosedJoint;
using testing::with;

class TPoseCalibrationTest : public testing::CalibrationFixture {};

float degreesOf(double y, double x) {
  return static_cast<float>(std::atan2(y, x) * 180.0 / 3.14159265358979323846);
}

std::vector<PosedJoint> tPoseFromSegments(const glm::vec3 (&s)[5]) {
  const glm::vec3 rightWrist{-700, 1450, 2000};
  const glm::vec3 rightElbow = rightWrist + s[4];
  const glm::vec3 rightShoulder = rightElbow + s[3];
  const glm::vec3 leftShoulder = rightShoulder + s[2];
  const glm::vec3 leftElbow = leftShoulder + s[1];
  const glm::vec3 leftWrist = leftElbow + s[0];
  const glm::vec3 middle = 0.5f * (leftShoulder + rightShoulder);
  return {
      {J::Head, middle + glm::vec3(0, 250, 0)},
      {J::Neck, middle + glm::vec3(0, 50, 0)},
      {J::Torso, middle - glm::vec3(0, 200, 0)},
      {J::LeftShoulder, leftShoulder},
      {J::LeftElbow, leftElbow},
      {J::LeftWrist, leftWrist},
      {J::RightShoulder, rightShoulder},
      {J::RightElbow, rightElbow},
      {J::RightWrist, rightWrist},
  };
}

// A T-pose built from its five segments, right wrist to left wrist. Each segment is tilted off
// the sideways line by its own angle; the tilts point in directions that cancel out over the
// whole span (up twice as long, down, down, towards and away from the sensor), so the span
// stays sideways and each segment's angle to the span is its tilt.
std::vector<PosedJoint> tPoseFromTilts(const float (&tilts)[5]) {
  const float weights[5] = {2, 1, 1, 1, 1};
  const glm::vec3 across[5] = {{0, 1, 0}, {0, -1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  constexpr float kLength = 141.0f;
  glm::vec3 s[5];
  for (int k = 0; k < 5; ++k) {
    const float t = tilts[k] * math::kDeg2Rad;
    s[k] = weights[k] * kLength * (std::cos(t) * math::kRight + std::sin(t) * across[k]);
  }
  return tPoseFromSegments(s);
}

// Segments whose sideways and crosswise parts are whole millimetres, so that their angle
// to the span is exact: `along` and `off` per unit of the pattern above.
std::vector<PosedJoint> tPoseExactlyOff(float along, float off) {
  const float weights[5] = {2, 1, 1, 1, 1};
  const glm::vec3 across[5] = {{0, 1, 0}, {0, -1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  glm::vec3 s[5];
  for (int k = 0; k < 5; ++k)
    s[k] = weights[k] * (along * math::kRight + off * across[k]);
  return tPoseFromSegments(s);
}

// The right arm of RightHand90DegreesUTurn: the spine straight up, the upper arm and forearm
// as given (millimetres).
std::vector<PosedJoint> rightArm(glm::vec3 upper, glm::vec3 fore) {
  const glm::vec3 torso{0, 1250, 2000};
  const glm::vec3 shoulder{-180, 1450, 2000};
  return {
      {J::Torso, torso},
      {J::Neck, torso + glm::vec3(0, 250, 0)},
      {J::RightShoulder, shoulder},
      {J::RightElbow, shoulder + upper},
      {J::RightWrist, shoulder + upper + fore},
  };
}

glm::vec3 tilted(float degrees, glm::vec3 from, glm::vec3 towards, float length) {
  const float t = degrees * math::kDeg2Rad;
  return length * (std::cos(t) * from + std::sin(t) * towards);
}

TEST_F(TPoseCalibrationTest, PoseTestPassesAtTheToleranceAndFailsJustPastIt) {
  using Type = TPoseCalibration::CalibrationType;
  const float exact345 = degreesOf(3, 4);
  const glm::vec3 out{-1, 0, 0};  // the right arm's sideways direction
  const glm::vec3 up{0, 1, 0};
  const glm::vec3 towardsSensor{0, 0, -1};
  struct Case {
    std::string name;
    Type type;
    float maxAngle;
    std::vector<PosedJoint> pose;
    bool starts;
  };
  std::vector<Case> cases = {
      {"straight T-pose", Type::TPose, 30, exactTPose(), true},
      {"every segment exactly 45 off", Type::TPose, 45, tPoseExactlyOff(100, 100), true},
      {"every segment exactly 36.87 off", Type::TPose, exact345, tPoseExactlyOff(80, 60), true},
      {"every segment 29 off at the default", Type::TPose, 30, tPoseFromTilts({29, 29, 29, 29, 29}),
       true},
      {"every segment 31 off at the default", Type::TPose, 30, tPoseFromTilts({31, 31, 31, 31, 31}),
       false},
      {"arms hanging", Type::TPose, 30,
       with(with(exactTPose(), J::LeftWrist, {-250, -250, 0}), J::RightWrist, {250, -250, 0}),
       false},
      {"a joint barely seen", Type::TPose, 30, with(exactTPose(), J::Head, {}, 0.49f), false},
      {"a joint seen just enough", Type::TPose, 30, with(exactTPose(), J::Head, {}, 0.5f), true},
      {"right arm at right angles", Type::RightHand90DegreesUTurn, 30,
       rightArm({-300, 0, 0}, {0, 250, 0}), true},
      {"upper arm exactly 45 below level", Type::RightHand90DegreesUTurn, 45,
       rightArm({-200, -200, 0}, {-200, 200, 0}), true},
      {"upper arm 46 below level", Type::RightHand90DegreesUTurn, 45,
       rightArm(tilted(46, out, -up, 300), {0, 250, 0}), false},
      {"forearm exactly 45 off the right angle", Type::RightHand90DegreesUTurn, 45,
       rightArm({-300, 0, 0}, {-200, 200, 0}), true},
      {"forearm 46 off the right angle", Type::RightHand90DegreesUTurn, 45,
       rightArm({-300, 0, 0}, tilted(44, out, up, 250)), false},
      {"upper arm 29 towards the sensor", Type::RightHand90DegreesUTurn, 30,
       rightArm(tilted(29, out, towardsSensor, 300), {0, 250, 0}), true},
      {"upper arm 31 towards the sensor", Type::RightHand90DegreesUTurn, 30,
       rightArm(tilted(31, out, towardsSensor, 300), {0, 250, 0}), false},
      {"a T-pose is not the right-arm pose", Type::RightHand90DegreesUTurn, 30, exactTPose(),
       false},
  };
  // One degree more on any single segment of a pose exactly at 45.
  for (int k = 0; k < 5; ++k) {
    float tilts[5] = {45, 45, 45, 45, 45};
    tilts[k] = 46;
    cases.push_back({"segment " + std::to_string(k + 1) + " one degree past", Type::TPose, 45,
                     tPoseFromTilts(tilts), false});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    events.clear();
    auto& calibration = addCalibration([&](TPoseCalibration& t) {
      t.calibrationType = c.type;
      t.maxAngle = c.maxAngle;
    });
    show(c.pose);
    frames(1);
    EXPECT_EQ(calibration.calibrationStarted, c.starts);
    EXPECT_EQ(events, c.starts ? std::vector<std::string>{"start"} : std::vector<std::string>{});
    engine.destroy(calibration.object());
    engine.flushDestroyed();
  }
}

// Real time decides the hold: whatever the time scale, a hold of 1 s in frames of 0.25 s of
// real time gives the same events. The success frame checks no joints.
TEST_F(TPoseCalibrationTest, HoldRunsOnRealTimeWhateverTheTimeScale) {
  for (const float scale : {1.0f, 0.25f, 4.0f}) {
    SCOPED_TRACE(scale);
    events.clear();
    progress.clear();
    Time::setTimeScale(scale);
    auto& calibration = addCalibration([](TPoseCalibration& t) { t.calibrationTime = 1.0f; });
    show(exactTPose());
    frames(1, 0.25f);
    EXPECT_EQ(events, std::vector<std::string>{"start"});
    frames(5, 0.25f);
    EXPECT_EQ(progress, (std::vector<float>{0.0f, 0.25f, 0.5f, 0.75f, 1.0f}));
    EXPECT_FALSE(calibration.haveColibrate());
    show(with(exactTPose(), J::Head, {0, 300, 0}));  // moving now does not matter any more
    frames(1, 0.25f);
    EXPECT_EQ(milestones(), (std::vector<std::string>{"start", "complete"}));
    EXPECT_EQ(progress.size(), 5u);
    EXPECT_TRUE(calibration.haveColibrate());
    EXPECT_FALSE(calibration.calibrationStarted);
    EXPECT_EQ(calibration.timer, 0.0f);
    EXPECT_EQ(calibration.cooldown, 1.0f);
    engine.destroy(calibration.object());
    engine.flushDestroyed();
  }
}

TEST_F(TPoseCalibrationTest, HoldCheckEndsTheHoldWithOneFail) {
  struct Case {
    std::string name;
    glm::vec3 moved;
    float confidence;
    bool fails;
  };
  const Case cases[] = {
      {"still", {}, 1.0f, false},
      {"a wrist 100 mm away", {0, 100, 0}, 1.0f, false},
      {"a wrist just over 100 mm away", {0, 100.5f, 0}, 1.0f, true},
      {"a wrist out of sight", {}, 0.2f, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    events.clear();
    progress.clear();
    auto& calibration = addCalibration([](TPoseCalibration& t) { t.calibrationTime = 10.0f; });
    show(exactTPose());
    frames(4);
    show(with(exactTPose(), J::LeftWrist, c.moved, c.confidence));
    frames(1);
    const std::vector<std::string> held{"start", "progress", "progress", "progress"};
    std::vector<std::string> expected = held;
    expected.push_back(c.fails ? "fail" : "progress");
    EXPECT_EQ(events, expected);
    EXPECT_EQ(calibration.calibrationStarted, !c.fails);
    if (c.fails) {
      EXPECT_EQ(calibration.timer, 0.0f);
      // The pose is looked for again from the next frame, and the hold starts over.
      show(exactTPose());
      frames(2);
      EXPECT_EQ(count("fail"), 1u);
      EXPECT_EQ(count("start"), 2u);
      EXPECT_EQ(progress.back(), 0.0f);
    }
    engine.destroy(calibration.object());
    engine.flushDestroyed();
  }
}

// After a success nothing is tested for calibrationTime of real time; then it calibrates again.
TEST_F(TPoseCalibrationTest, CooldownIsRealTimeAndThenCalibratesAgain) {
  for (const float scale : {1.0f, 0.2f}) {
    SCOPED_TRACE(scale);
    events.clear();
    Time::setTimeScale(scale);
    auto& calibration = addCalibration([](TPoseCalibration& t) { t.calibrationTime = 1.0f; });
    show(exactTPose());
    ASSERT_EQ(framesUntilComplete(20, 0.25f), 7);
    events.clear();
    frames(4, 0.25f);  // 1 s of real time
    EXPECT_TRUE(events.empty());
    EXPECT_LE(calibration.cooldown, 0.0f);
    frames(1, 0.25f);
    EXPECT_EQ(events, std::vector<std::string>{"start"});
    EXPECT_EQ(framesUntilComplete(20, 0.25f), 6);
    EXPECT_EQ(count("complete"), 1u);
    engine.destroy(calibration.object());
    engine.flushDestroyed();
  }
}

TEST_F(TPoseCalibrationTest, LostUserFreezesTheHold) {
  auto& calibration = addCalibration([](TPoseCalibration& t) { t.calibrationTime = 1.0f; });
  show(exactTPose());
  frames(3, 0.25f);  // start, progress 0, progress 0.25
  showNobody();
  frames(10, 0.25f);
  EXPECT_EQ(calibration.timer, 0.5f);
  EXPECT_TRUE(calibration.calibrationStarted);
  EXPECT_EQ(events.size(), 3u);
  show(exactTPose());
  frames(1, 0.25f);
  EXPECT_EQ(progress.back(), 0.5f);
  EXPECT_EQ(count("start"), 1u);
}

TEST_F(TPoseCalibrationTest, SuccessWithoutListenersStillCompletes) {
  auto& calibration = addCalibration();
  const glm::quat before = TPoseCalibration::SensorOrientation();
  show(exactTPose());
  ASSERT_GT(framesUntilComplete(100), 0);
  EXPECT_TRUE(calibration.haveColibrate());
  EXPECT_EQ(TPoseCalibration::SensorOrientation(), before);
  for (const std::string& line : log.lines())
    EXPECT_EQ(line.find("Gravity vector"), std::string::npos) << line;
}

// The success rotation: yaw from the arms' line, pitch from the phone's gravity; the sensor
// pitch from the spine; one log line.
TEST_F(TPoseCalibrationTest, SuccessGivesHeadAnglesAndLogsTheGravity) {
  listenToSuccess();
  GyroscopeReading reading;
  reading.gravity = {0.0f, -0.8f, -0.6f};
  Input::injectGyroscope(reading);
  auto& calibration = addCalibration();
  // Turned so that the line from the right wrist to the left runs along (1, 0, 1), and the
  // spine leaning 10 degrees towards the far side.
  std::vector<PosedJoint> pose = exactTPose();
  for (PosedJoint& j : pose) {
    const glm::vec3 centre{0, j.position.y, 2000};
    j.position = centre + math::angleAxis(-45.0f, math::kUp) * (j.position - centre);
  }
  pose = with(pose, J::Neck, {0, 0, 250.0f * std::tan(10.0f * math::kDeg2Rad)});
  show(pose);
  ASSERT_GT(framesUntilComplete(100), 0);
  EXPECT_EQ(milestones(), (std::vector<std::string>{"start", "success", "complete"}));
  EXPECT_TRUE(
      log.contains("info: Gravity vector: (0.000, -0.800, -0.600); AngleX: 37; AngleY: -45"))
      << ::testing::PrintToString(log.lines());
  ASSERT_EQ(headAngles.size(), 1u);
  EXPECT_LT(math::angle(headAngles[0], math::euler(degreesOf(0.6, 0.8), -45.0f, 0.0f)), 0.01f);
  EXPECT_LT(math::angle(TPoseCalibration::SensorOrientation(), math::euler(10.0f, 0.0f, 0.0f)),
            0.01f);
  EXPECT_TRUE(calibration.haveColibrate());
}

// The first instance calibrates for the process; one added later, or beside another new one,
// removes itself.
TEST_F(TPoseCalibrationTest, OnlyTheFirstInstanceStays) {
  auto& first = addCalibration({}, "First");
  frames(1);
  EXPECT_EQ(&first.object().scene(), &engine.persistentScene());
  addCalibration({}, "Later");
  addCalibration({}, "AlsoLater");
  frames(1);
  engine.flushDestroyed();
  const auto all = engine.findComponents<TPoseCalibration>();
  ASSERT_EQ(all.size(), 1u);
  EXPECT_EQ(all[0], &first);
  EXPECT_EQ(engine.findObject("Later"), nullptr);

  show(exactTPose());
  frames(1);
  EXPECT_EQ(events, std::vector<std::string>{"start"});
}

// Each menu visit loads a scene holding a calibration: the one from the first visit stays.
TEST_F(TPoseCalibrationTest, ASecondInstanceInALaterSceneRemovesItself) {
  registerCalibrationComponents();
  const std::string scene = R"({"objects": [{"name": "Calibration", "components": [
      {"type": "TPoseCalibration", "fields": {"calibrationTime": 1}}]}]})";
  SceneLoader::registerSceneText(engine.scenes(), "Menu", scene, "menu.json");
  ASSERT_TRUE(engine.scenes().loadScene("Menu")) << engine.scenes().lastError();
  frames(1);
  const auto first = engine.findComponents<TPoseCalibration>();
  ASSERT_EQ(first.size(), 1u);
  ASSERT_TRUE(engine.scenes().loadScene("Menu")) << engine.scenes().lastError();
  frames(1);
  engine.flushDestroyed();
  EXPECT_EQ(engine.findComponents<TPoseCalibration>(), first);

  show(exactTPose());
  ASSERT_GT(framesUntilComplete(100), 0);
  EXPECT_EQ(milestones(), (std::vector<std::string>{"start", "complete"}));
}

TEST_F(TPoseCalibrationTest, TwoNewInstancesLeaveOne) {
  addCalibration({}, "A");
  addCalibration({}, "B");
  frames(1);
  engine.flushDestroyed();
  const auto all = engine.findComponents<TPoseCalibration>();
  ASSERT_EQ(all.size(), 1u);
  EXPECT_EQ(all[0]->object().name(), "A");
}

}  // namespace
}  // namespace orbek
