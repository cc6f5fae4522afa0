#include "calibration/CalibrationInfo.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CalibrationFixture.h"
#include "SimCalibrationFixture.h"
#include "platform/core/ClassState.h"
#include "platform/input/Input.h"
#include "tracking/TrackingFixture.h"

namespace orbek {
namespace {

using J = bt::JointType;

constexpr float kCalibrationTime = 1.0f;

// A person standing straight in front of a sensor at this height and pitch, calibrated in
// the exact T-pose: the pitch stands the spine up again and the floor lies below the sensor,
// so every joint lands where it really is in the room.
TEST(CalibrationInfoTest, CalibrationPlacesTheSensorFromItsTiltAndFloor) {
  struct Case {
    float height;
    float pitch;
  };
  const Case cases[] = {{0.9f, 5.0f}, {1.2f, 15.0f}, {0.6f, 0.0f}, {1.8f, 25.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.height << " m, " << c.pitch << " deg");
    ClassState::resetAll();
    auto sensor = std::make_shared<bt::SimulatedSensor>(testing::smallImages());
    sensor->setPlacement(c.height, c.pitch);
    sensor->person().setPose(bt::SimPose::TPose);
    bt::Tracker::setBackend(sensor);
    testing::CalibrationChain chain(kCalibrationTime);
    EXPECT_EQ(CalibrationInfo::SensorOrientation(), math::kIdentity);
    EXPECT_EQ(CalibrationInfo::FloorHeight(), 1.0f);
    ASSERT_TRUE(chain.runUntilComplete(4.0f));

    EXPECT_LT(math::angle(CalibrationInfo::SensorOrientation(), math::euler(c.pitch, 0, 0)), 0.01f);
    EXPECT_NEAR(CalibrationInfo::FloorHeight(), c.height, 0.001f);
    const bt::Skeleton& seen = *CurrentUserTracker::CurrentSkeleton();
    const bt::SimulatedPerson::Body& body = sensor->bodyOf(sensor->person());
    for (const J joint : {J::Head, J::Torso, J::LeftWrist, J::RightFoot}) {
      SCOPED_TRACE(bt::jointTypeName(joint));
      const glm::vec3 world = glm::vec3(0, CalibrationInfo::FloorHeight(), 0) +
                              CalibrationInfo::SensorOrientation() *
                                  (TrackingUtils::ToVector3(seen.GetJoint(joint)) * 0.001f);
      EXPECT_LT(glm::distance(world, body.at(joint)), 0.002f);
    }
  }
}

TEST(CalibrationInfoTest, WithoutFloorTrackingOnlyThePitchChanges) {
  auto sensor = std::make_shared<bt::SimulatedSensor>(testing::smallImages());
  sensor->setPlacement(1.4f, 10.0f);
  sensor->person().setPose(bt::SimPose::TPose);
  bt::Tracker::setBackend(sensor);
  testing::CalibrationChain chain(kCalibrationTime, false);
  ASSERT_TRUE(chain.runUntilComplete(4.0f));
  EXPECT_LT(math::angle(CalibrationInfo::SensorOrientation(), math::euler(10, 0, 0)), 0.01f);
  EXPECT_EQ(CalibrationInfo::FloorHeight(), 1.0f);
}

class CalibrationInfoFrames : public testing::CalibrationFixture {
 protected:
  CalibrationInfo& addInfo(bool listen, bool trackFloor) {
    SceneObject& object = engine.createObject("CalibrationInfo");
    object.setActive(false);
    auto* info = object.addComponent<CalibrationInfo>();
    info->useCalibrationSensorOrientation = listen;
    info->trackFloorHeight = trackFloor;
    object.setActive(true);
    frames(1);
    return *info;
  }
  // The current user's spine leans this far away from the sensor.
  static void showSpineLeaning(float degrees) {
    const glm::vec3 torso{0, 1250, 2000};
    const glm::vec3 spine = math::angleAxis(degrees, math::kRight) * glm::vec3(0, 250, 0);
    show({{J::Torso, torso}, {J::Neck, torso + spine}});
  }
  static void turnPhone(float degreesPerSecond) {
    GyroscopeReading reading;
    reading.rotationRateUnbiased = {0, degreesPerSecond * math::kDeg2Rad, 0};
    Input::injectGyroscope(reading);
  }
};

TEST_F(CalibrationInfoFrames, ListensOnlyWhenTheSceneSaysSoAndSurvivesLoads) {
  CalibrationInfo& quiet = addInfo(false, true);
  EXPECT_EQ(&quiet.object().scene(), &engine.persistentScene());
  EXPECT_EQ(TPoseCalibration::Complate.size(), 1u);  // the fixture's own
  EXPECT_TRUE(TrackingManager::onUserTrackerUpdate.empty());

  CalibrationInfo& listening = addInfo(true, true);
  EXPECT_EQ(TPoseCalibration::Complate.size(), 2u);
  EXPECT_EQ(TrackingManager::onUserTrackerUpdate.size(), 1u);
  showSpineLeaning(-20.0f);
  TPoseCalibration::Complate.raise();
  EXPECT_LT(math::angle(CalibrationInfo::SensorOrientation(), math::euler(20, 0, 0)), 0.01f);
  EXPECT_EQ(CalibrationInfo::FloorHeight(), 1.0f) << "no user frame yet";

  engine.destroy(listening.object());
  engine.flushDestroyed();
  EXPECT_EQ(TPoseCalibration::Complate.size(), 1u);
  EXPECT_TRUE(TrackingManager::onUserTrackerUpdate.empty());
}

// A fast turn of the phone (over 10 degrees per second) pulls the pitch towards the marker
// by ten times the frame's real time; slow turns leave it.
TEST_F(CalibrationInfoFrames, FastPhoneTurnsPullThePitchTowardsTheMarker) {
  struct Case {
    std::string name;
    float degreesPerSecond;
    bool marker;  // a marker correction to -30 degrees came first
    float expectedPitch;
  };
  const Case cases[] = {
      {"still", 0.0f, false, 20.0f},
      {"slow", 10.0f, false, 20.0f},
      {"just fast", 10.5f, false, 10.0f},
      {"fast", 200.0f, false, 10.0f},
      {"fast towards a marker", 200.0f, true, -5.25f},
      {"slow with a marker", 5.0f, true, 19.5f},
  };
  Time::setTimeScale(0.25f);  // the pull runs on real time
  CalibrationInfo& info = addInfo(true, false);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    showSpineLeaning(-20.0f);
    if (c.marker) {
      info.Calibration_onSuccess();
      info.OnMarkerCorrectionEvent(math::euler(-30, 0, 0));
    } else {
      info.OnMarkerCorrectionEvent(math::kIdentity);
      info.Calibration_onSuccess();
    }
    turnPhone(c.degreesPerSecond);
    frames(1, 0.05f);
    EXPECT_LT(math::angle(CalibrationInfo::SensorOrientation(), math::euler(c.expectedPitch, 0, 0)),
              0.01f)
        << math::eulerAngles(CalibrationInfo::SensorOrientation()).x;
  }
}

// The floor comes from the latest user frame with a usable normal, and outlasts the frame: the
// calibration view switches the user module off before the completion arrives.
class CalibrationInfoFloor : public testing::TrackingFixture {};

TEST_F(CalibrationInfoFloor, UnusableFloorLeavesTheHeightAndASeenFloorOutlastsItsFrame) {
  addManager();
  SceneObject& object = engine.createObject("CalibrationInfo");
  object.setActive(false);
  auto* info = object.addComponent<CalibrationInfo>();
  info->useCalibrationSensorOrientation = true;
  info->trackFloorHeight = true;
  object.setActive(true);
  advanceUntil([] { return TrackingManager::UserTracker() != nullptr; });
  testing::ScriptedFrame seen;
  seen.users = {1};
  frame(seen);  // a sensor that found no floor: zero normal
  ASSERT_NE(TrackingManager::UserFrame(), nullptr);
  ASSERT_EQ(info->userFrame, TrackingManager::UserFrame());
  info->Calibration_onSuccess();
  EXPECT_EQ(CalibrationInfo::FloorHeight(), 1.0f);

  // A floor seen once still counts after its frame is gone.
  {
    bt::UserFrame gone;
    gone.setFloor({0, -900, 0}, {0, 1, 0});
    info->OnUserTrackerUpdate(gone);
  }
  info->Calibration_onSuccess();
  EXPECT_FLOAT_EQ(CalibrationInfo::FloorHeight(), 0.9f);
  CalibrationInfo::SetSensorHeightManually(0.75f);
  EXPECT_EQ(CalibrationInfo::FloorHeight(), 0.75f);
}

}  // namespace
}  // namespace orbek
