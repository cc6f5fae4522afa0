/*
 * Runs the simulated sensor behind the real tracker interface and checks what subscribers receive:
 * skeletons, user, depth and colour frames, gestures and issues. The fixture's start wires sensor,
 * script and modules together, and run advances the script by whole sensor frames, so time moves
 * by steps and not by the wall clock. Subscribers store the latest skeleton and user frame and
 * collect gestures and issue updates, which the tests read after a run. Many checks turn a room
 * direction into the pitched sensor's view before comparing.
 */
#include "platform/bodytracking/SimulatedSensor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

#include <glm/geometric.hpp>

#include "platform/bodytracking/ColorSensor.h"
#include "platform/bodytracking/DepthSensor.h"
#include "platform/bodytracking/GestureRecognizer.h"
#include "platform/bodytracking/SimulationScript.h"
#include "platform/bodytracking/SkeletonTracker.h"
#include "platform/bodytracking/Tracker.h"
#include "platform/bodytracking/UserTracker.h"
#include "platform/core/Maths.h"

namespace orbek::bt {
namespace {

using J = JointType;
// Seconds from one sensor frame to the next, at 30 frames a second.
constexpr double kFrame = 1.0 / 30.0;

// Changes the type alone; joint and floor positions stay in millimetres.
glm::vec3 vec(const Vector3& v) {
  return {v.X, v.Y, v.Z};
}
// Column c of a joint's orientation: its local axis c in the sensor's frame.
glm::vec3 axis(const Joint& joint, int c) {
  // The nine values are stored row by row, so column 0 is made of elements 0, 3 and 6.
  const auto& m = joint.Orient.Matrix;
  return {m[static_cast<size_t>(c)], m[static_cast<size_t>(3 + c)], m[static_cast<size_t>(6 + c)]};
}
float degreesBetween(const glm::vec3& a, const glm::vec3& b) {
  return math::angle(a, b);
}

// The simulated sensor behind the tracker, its skeleton, user and gesture modules subscribed,
// and the script's own clock.
class SimulatedSensorTest : public ::testing::Test {
 protected:
  // Sets up a sensor with the given settings but no startup delay, so the first steps already give
  // frames. The backend is set before Init, and the handlers are subscribed before Run. A test may
  // call this again to go on with another sensor; the collected results are not cleared.
  void start(SimulatedSensorSettings settings = {}) {
    settings.startupDelaySeconds = 0.0;
    sensor_ = std::make_shared<SimulatedSensor>(settings);
    Tracker::setBackend(sensor_);
    script_.emplace(*sensor_, ScriptClock::Own);
    Tracker::Init("", TrackerMode::RELEASE);
    skeletons_ = SkeletonTracker::Create();
    users_ = UserTracker::Create();
    gestures_ = GestureRecognizer::Create();
    skeletons_->OnUpdateEvent.subscribe([this](const SkeletonData& d) {
      // Keeps a clone, because the payload belongs to the runtime, which may refill or dispose it
      // after the call.
      skeleton_ = d.Clone();
      ++skeletonFrames_;
    });
    users_->OnUpdateEvent.subscribe([this](const UserFrame& f) { user_ = f.Clone(); });
    gestures_->OnUpdateEvent.subscribe([this](const GestureData& d) {
      for (const Gesture& g : d.Gestures())
        seenGestures_.push_back(g);
    });
    Tracker::onIssueUpdateEvent.subscribe([this](const IssuesData& issues) {
      const auto sensorIssue = issues.GetIssue<SensorIssue>();
      // One entry per update: true while a sensor issue is reported, false for an update without
      // one.
      issues_.push_back(sensorIssue.has_value());
    });
    Tracker::Run();
  }
  void run(double seconds) {
    // Rounds to the nearest count, since a quotient such as 0.1 / kFrame may land just under 3 and
    // would lose a frame if cut off.
    script_->steps(static_cast<int>(std::lround(seconds / kFrame)), kFrame);
  }
  // Needs a tracked user in the latest frame; the list is not checked for being empty.
  const Skeleton& first() const { return skeleton_.Skeletons()[0]; }
  // Position in the sensor's frame, in millimetres.
  glm::vec3 at(J type) const { return vec(first().GetJoint(type).Real); }

  std::shared_ptr<SimulatedSensor> sensor_;
  std::optional<SimulationScript> script_;
  std::shared_ptr<SkeletonTracker> skeletons_;
  std::shared_ptr<UserTracker> users_;
  std::shared_ptr<GestureRecognizer> gestures_;
  SkeletonData skeleton_;
  UserFrame user_;
  std::vector<Gesture> seenGestures_;
  std::vector<bool> issues_;
  // Counts from the first start on; tests compare it with an earlier value where only part of a
  // run matters.
  int skeletonFrames_ = 0;
};

TEST_F(SimulatedSensorTest, FramesComeAtTheSensorRateOnTheTrackersClock) {
  start();
  run(1.0);
  EXPECT_EQ(skeletonFrames_, 30);
  // A game slower than the sensor gets the newest frame only.
  script_->steps(5, 0.1);
  // Each step of 0.1 s spans three sensor periods, yet the five steps add 5 frames and not 15.
  EXPECT_EQ(skeletonFrames_, 35);
}

TEST_F(SimulatedSensorTest, TPoseHasHumanProportionsAndTheSensorsPitchInEveryJoint) {
  // Placements that see the whole person, 3 m away.
  const struct { float height, pitch; } placements[] = {{0.9f, 0.0f}, {1.2f, 8.0f}, {1.6f, 15.0f}};
  for (const auto [height, pitch] : placements) {
    SCOPED_TRACE(pitch);
    SimulatedSensorSettings settings;
    settings.sensorPitch = pitch;
    settings.sensorHeight = height;
    start(settings);
    sensor_->person().setPose(SimPose::TPose);
    run(0.1);
    ASSERT_EQ(skeleton_.NumUsers(), 1);
    EXPECT_EQ(first().ID, 1);

    const struct {
      J from, to;
      float mm;
    } bones[] = {
        {J::Torso, J::Neck, 270},
        {J::Neck, J::Head, 160},
        {J::LeftShoulder, J::LeftElbow, 300},
        {J::LeftElbow, J::LeftWrist, 250},
        {J::RightShoulder, J::RightElbow, 300},
        {J::RightElbow, J::RightWrist, 250},
        {J::LeftHip, J::LeftKnee, 430},
        {J::RightKnee, J::RightAnkle, 430},
    };
    // Lengths do not change with the sensor's height or pitch, so one table serves all placements.
    for (const auto& bone : bones)
      EXPECT_NEAR(glm::distance(at(bone.from), at(bone.to)), bone.mm, 0.5f)
          << jointTypeName(bone.from) << " to " << jointTypeName(bone.to);
    EXPECT_NEAR(glm::distance(at(J::LeftFingertip), at(J::RightFingertip)), 1820.0f, 1.0f)
        << "arm span about the body height";

    // Every joint sees the person upright: the room's rotation seen from the pitched sensor.
    const glm::quat roomInSensor = math::angleAxis(-pitch, math::kRight);
    // Starts at 1, so the joint type with value 0 is not checked.
    for (int type = 1; type < Skeleton::kJointCount; ++type) {
      const Joint& joint = first().GetJoint(static_cast<J>(type));
      EXPECT_FLOAT_EQ(joint.Confidence, SimulatedSensor::kInViewConfidence) << type;
      for (int c = 0; c < 3; ++c) {
        // The room's unit axis c, for example (0, 1, 0) for c = 1, which is then turned into the
        // sensor's view.
        glm::vec3 expected(0.0f);
        expected[c] = 1.0f;
        EXPECT_LT(degreesBetween(axis(joint, c), roomInSensor * expected), 0.01f) << type;
      }
    }
    // The spine's tilt in the sensor's view is the sensor's pitch (as the game measures it).
    const glm::vec3 spine = at(J::Neck) - at(J::Torso);
    // With a pitch of 15 degrees an upright spine is seen along (0, 0.966, -0.259). Its atan2 is
    // -15, hence the change of sign.
    EXPECT_NEAR(std::atan2(spine.z, spine.y) * -math::kRad2Deg, pitch, 0.01f);
    // Both arms in one straight line through the shoulders, from the right to the left.
    const glm::vec3 span = at(J::LeftWrist) - at(J::RightWrist);
    EXPECT_LT(degreesBetween(span, at(J::LeftWrist) - at(J::LeftElbow)), 0.01f);
    EXPECT_LT(degreesBetween(span, at(J::LeftShoulder) - at(J::RightShoulder)), 0.01f);
    EXPECT_LT(degreesBetween(span, math::kRight), 0.01f);
  }
}

TEST_F(SimulatedSensorTest, EveryBoneLiesAlongItsJointsOrientationInEveryPose) {
  // The rest direction of each bone in its joint's own axes (T-pose facing the sensor).
  const struct {
    // The joint whose orientation is tested, and the next joint along its bone.
    J joint, child;
    glm::vec3 rest;
  } bones[] = {
      {J::Torso, J::Neck, math::kUp},
      {J::LeftShoulder, J::LeftElbow, math::kRight},
      {J::LeftElbow, J::LeftWrist, math::kRight},
      {J::RightShoulder, J::RightElbow, -math::kRight},
      {J::RightElbow, J::RightWrist, -math::kRight},
      {J::LeftHip, J::LeftKnee, -math::kUp},
      {J::RightKnee, J::RightAnkle, -math::kUp},
  };
  const struct {
    const char* name;
    std::function<void(SimulatedPerson&)> pose;
  } poses[] = {
      {"standing", [](SimulatedPerson& p) { p.setPose(SimPose::Standing); }},
      {"right arm 90", [](SimulatedPerson& p) { p.setPose(SimPose::RightArm90); }},
      {"lean left", [](SimulatedPerson& p) { p.setLean(-25.0f); }},
      {"turned and aiming",
       [](SimulatedPerson& p) {
         p.setYaw(30.0f);
         p.aimRightArm({-0.3f, 0.4f, -1.0f});
       }},
  };
  SimulatedSensorSettings settings;
  settings.sensorPitch = 15.0f;
  start(settings);
  // The poses are applied to one person in turn with no reset between them, so a row may start
  // from what the last one left.
  for (const auto& pose : poses) {
    SCOPED_TRACE(pose.name);
    pose.pose(sensor_->person());
    run(kFrame);
    for (const auto& bone : bones) {
      const Joint& joint = first().GetJoint(bone.joint);
      const glm::vec3 along = at(bone.child) - at(bone.joint);
      // Multiplies the orientation by the rest direction, as a sum of its columns. For the right
      // arm, whose rest is -x, this gives the first column negated.
      const glm::vec3 oriented = axis(joint, 0) * bone.rest.x + axis(joint, 1) * bone.rest.y +
                                 axis(joint, 2) * bone.rest.z;
      EXPECT_LT(degreesBetween(along, oriented), 0.05f) << jointTypeName(bone.joint);
    }
  }
}

TEST_F(SimulatedSensorTest, AimingPointsTheStraightRightArmAlongTheDirection) {
  SimulatedSensorSettings settings;
  settings.sensorPitch = 20.0f;
  start(settings);
  // These need not be unit vectors, as only angles are compared. (-1, 0, -1) points 45 degrees
  // towards the person's right.
  const glm::vec3 directions[] = {{0, 0, -1}, {-1, 0, -1}, {-0.2f, 0.6f, -1}, {0.5f, -0.3f, -1}};
  for (const glm::vec3& room : directions) {
    // A label that tells the directions apart: 0, -1, 5.8 and -2.5.
    SCOPED_TRACE(room.x + 10 * room.y);
    sensor_->person().aimRightArm(room);
    run(kFrame);
    const glm::vec3 inSensor = math::angleAxis(-20.0f, math::kRight) * room;
    // Shoulder to wrist and elbow to fingertip overlap along the forearm; both following the aim
    // shows that the arm is straight.
    EXPECT_LT(degreesBetween(at(J::RightWrist) - at(J::RightShoulder), inSensor), 0.05f);
    EXPECT_LT(degreesBetween(at(J::RightFingertip) - at(J::RightElbow), inSensor), 0.05f);
    // The right arm rests along -x, so the shoulder's first axis points backwards along the arm.
    EXPECT_LT(degreesBetween(-axis(first().GetJoint(J::RightShoulder), 0), inSensor), 0.05f);
  }
}

TEST_F(SimulatedSensorTest, RightArm90AndLeaningLookAsTheGameExpects) {
  start();
  sensor_->person().setPose(SimPose::RightArm90);
  run(kFrame);
  const glm::vec3 spine = at(J::Neck) - at(J::Torso);
  const glm::vec3 upper = at(J::RightElbow) - at(J::RightShoulder);
  const glm::vec3 fore = at(J::RightWrist) - at(J::RightElbow);
  EXPECT_NEAR(degreesBetween(spine, upper), 90.0f, 0.05f);
  EXPECT_NEAR(degreesBetween(upper, fore), 90.0f, 0.05f);
  EXPECT_NEAR(upper.z, 0.0f, 0.5f);
  EXPECT_LT(upper.x, 0.0f) << "the person's right is the sensor's left";

  const float upright = at(J::Neck).x;
  sensor_->person().setLean(-20.0f);
  run(kFrame);
  EXPECT_GT(at(J::Neck).x, upright + 100.0f) << "leaning left moves the neck to the person's left";
  // The lean is an absolute angle. If it were added to the -20 before it, the neck would come back
  // to upright instead of passing it by 100 mm.
  sensor_->person().setLean(20.0f);
  run(kFrame);
  EXPECT_LT(at(J::Neck).x, upright - 100.0f);
  EXPECT_NEAR(at(J::LeftAnkle).y, at(J::RightAnkle).y, 0.5f) << "the legs stay put";
}

TEST_F(SimulatedSensorTest, SteppingOutLosesTheUserAndSteppingBackFindsThemAgain) {
  start();
  users_.reset();  // no images needed
  script_->at(0.5, [](SimulatedSensor& s) { s.person().stepOut(); });
  script_->at(4.0, [](SimulatedSensor& s) { s.person().stepIn(); });
  std::vector<int> users;
  // Notes the number of users only when it changes, so about 210 frames shrink to three entries.
  skeletons_->OnUpdateEvent.subscribe([&](const SkeletonData& d) {
    if (users.empty() || users.back() != d.NumUsers())
      users.push_back(d.NumUsers());
  });
  // Long enough for the walk back in to end, which the last check relies on.
  run(7.0);
  EXPECT_EQ(users, (std::vector<int>{1, 0, 1}));
  EXPECT_EQ(first().ID, 1);
  EXPECT_FALSE(sensor_->person().busy());
}

TEST_F(SimulatedSensorTest, ASecondPersonIsTrackedWithTheNextIdAndShowsInTheUserFrame) {
  start();
  ASSERT_NE(sensor_->addSecondPerson(), nullptr);
  run(kFrame);
  ASSERT_EQ(skeleton_.NumUsers(), 2);
  EXPECT_EQ(skeleton_.Skeletons()[0].ID, 1);
  EXPECT_EQ(skeleton_.Skeletons()[1].ID, 2);
  ASSERT_EQ(user_.Rows(), 120);
  ASSERT_EQ(user_.Cols(), 160);
  // Pixels per user id, with 0 for the room. Ids above 2 would be counted in the last slot, which
  // keeps the index in range.
  int pixels[3] = {0, 0, 0};
  for (int r = 0; r < user_.Rows(); ++r)
    for (int c = 0; c < user_.Cols(); ++c)
      ++pixels[std::min<int>(user_(r, c), 2)];
  EXPECT_GT(pixels[1], 500);
  EXPECT_GT(pixels[2], 300);
  // Of the 160 * 120 = 19200 pixels, the room must take more than half.
  EXPECT_GT(pixels[0], pixels[1] + pixels[2]) << "most of the view is the room";
}

TEST_F(SimulatedSensorTest, TheFloorPlaneGivesTheSensorsHeight) {
  for (float height : {0.8f, 1.5f}) {
    SimulatedSensorSettings settings;
    settings.sensorHeight = height;
    settings.sensorPitch = 12.0f;
    start(settings);
    run(kFrame);
    const glm::vec3 n = vec(user_.FloorNormal());
    // From millimetres to metres, the unit of the height setting.
    const glm::vec3 p = vec(user_.Floor()) * 0.001f;
    EXPECT_NEAR(glm::length(n), 1.0f, 1e-5f);
    // The distance from the sensor, at the origin, to the floor plane. The floor lies against the
    // upward normal, so the product is negative: a point (0, -1, 2) with normal (0, 1, 0) gives a
    // height of 1.
    EXPECT_NEAR(-glm::dot(glm::normalize(n), p), height, 1e-4f);
  }
}

TEST_F(SimulatedSensorTest, PunchesAndSweepsAreRecognisedOnceForTheUser) {
  start();
  users_.reset();
  script_->at(0.1, [](SimulatedSensor& s) { s.person().punch(SimHand::Right); });
  script_->at(1.0, [](SimulatedSensor& s) { s.person().sweep(SimHand::Right, SimSweep::Left); });
  script_->at(2.0, [](SimulatedSensor& s) { s.person().sweep(SimHand::Left, SimSweep::Up); });
  run(3.0);
  // The whole list is compared, so a gesture reported twice, or a stray one between the moves,
  // fails the test. The hand used is not part of a gesture.
  EXPECT_EQ(seenGestures_, (std::vector<Gesture>{{1, GestureType::GesturePush},
                                                 {1, GestureType::GestureSwipeLeft},
                                                 {1, GestureType::GestureSwipeUp}}));
}

TEST_F(SimulatedSensorTest, ADisconnectedSensorIsReportedUntilItComesBack) {
  SimulatedSensorSettings settings;
  settings.issueAfterSeconds = 0.5;
  settings.issueRepeatSeconds = 1.0;
  start(settings);
  // Unplugged at 1.0 s, the sensor is reported at about 1.5 and 2.5 s, both before the check at
  // 3.0 s. It returns at 3.5 s, which leaves one second of frames until the end.
  script_->at(1.0, [](SimulatedSensor& s) { s.disconnect(); });
  script_->at(3.5, [](SimulatedSensor& s) { s.reconnect(); });
  run(1.0);
  const int beforeDisconnect = skeletonFrames_;
  run(2.0);
  // One more frame is allowed, as the disconnect falls on the edge between the two runs.
  EXPECT_LE(skeletonFrames_, beforeDisconnect + 1) << "no frames while unplugged";
  EXPECT_EQ(issues_, (std::vector<bool>{true, true})) << "at 0.5 s of silence, then each second";
  run(1.5);
  EXPECT_EQ(issues_, (std::vector<bool>{true, true, false})) << "one update clears the issue";
  // A second at full rate gives about 30 frames; the margin allows for the restart.
  EXPECT_GT(skeletonFrames_, beforeDisconnect + 25);
  EXPECT_EQ(skeleton_.NumUsers(), 1);
}

TEST_F(SimulatedSensorTest, ColourAndDepthFramesShowThePersonInTheRoom) {
  start();
  ColorFrame colour;
  DepthFrame depth;
  auto colourModule = ColorSensor::Create();
  auto depthModule = DepthSensor::Create();
  // These modules are subscribed after Tracker::Run, but no step has been made yet, so the single
  // frame below reaches them too.
  colourModule->OnUpdateEvent.subscribe([&](const ColorFrame& f) { colour = f.Clone(); });
  depthModule->OnUpdateEvent.subscribe([&](const DepthFrame& f) { depth = f.Clone(); });
  run(kFrame);
  ASSERT_EQ(colour.Rows(), 120);
  ASSERT_EQ(depth.Cols(), 160);
  const Vector3 torso = first().GetJoint(J::Torso).Proj;
  // Proj holds fractions of the image size across and down, so an X of 0.5 is column 80, while its
  // Z is a depth in millimetres.
  const int row = static_cast<int>(torso.Y * 120.0f);
  const int col = static_cast<int>(torso.X * 160.0f);
  EXPECT_EQ(user_(row, col), 1);
  EXPECT_NEAR(depth(row, col), torso.Z, 200.0f)
      << "the chest, a little in front of the torso joint";
  // Column 5 of the same row is near the image's edge, beside the person.
  EXPECT_GT(depth(row, 5), depth(row, col)) << "the room is behind the person";
  const Color3 shirt = colour(row, col);
  // Compares two channels rather than an exact colour, so the check does not depend on how bright
  // the shirt is drawn.
  EXPECT_GT(shirt.Blue, shirt.Red) << "the default shirt is blue";
}

}  // namespace
}  // namespace orbek::bt
