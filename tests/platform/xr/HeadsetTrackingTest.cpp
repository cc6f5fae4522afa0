#include <string>

#include <gtest/gtest.h>

#include "platform/core/Maths.h"
#include "platform/core/Time.h"
#include "platform/input/DeviceAxes.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "platform/scene/Engine.h"
#include "platform/xr/HeadsetTracking.h"
#include "platform/xr/XRSettings.h"

namespace orbek {
namespace {

// The head's rotation in the game's axes, reported as a head-mounted phone's gyroscope would.
void wearPhoneTurnedTo(const glm::quat& head) {
  GyroscopeReading reading;
  reading.attitude = DeviceAxes::attitudeFromHead(head);
  Input::injectGyroscope(reading);
}

// Euler angles as signed degrees in (-180, 180], to compare near zero.
glm::vec3 signedEuler(const glm::quat& q) {
  const glm::vec3 e = math::eulerAngles(q);
  // Measured from 0, an angle of 350 becomes -10 and 359.99 becomes -0.01, so a tiny negative turn
  // still passes EXPECT_NEAR against 0.
  return {math::deltaAngle(0.0f, e.x), math::deltaAngle(0.0f, e.y), math::deltaAngle(0.0f, e.z)};
}

class HeadsetTrackingFrames : public ::testing::Test {
 protected:
  void SetUp() override { engine.system<InputSystem>(); }
  void frame() { engine.advanceFrame(1.0f / 60.0f); }
  Engine engine;
};

TEST_F(HeadsetTrackingFrames, TheCentreEyeFollowsThePhonesAttitude) {
  const glm::quat head = math::euler(20.0f, 130.0f, -10.0f);
  wearPhoneTurnedTo(head);
  frame();
  EXPECT_LT(math::angle(HeadsetTracking::centerEyeLocalRotation(), head), 0.01f);
  EXPECT_LT(math::angle(HeadsetTracking::headRotation(), head), 0.01f);
}

TEST_F(HeadsetTrackingFrames, RecenterZeroesTheYawAndKeepsPitchAndRoll) {
  struct Case {
    float pitch, yaw, roll;
  };
  const Case cases[] = {{0, 90, 0}, {30, -45, 0}, {-20, 170, 15}, {10, 0, -25}, {60, 250, 5}};
  // The cases share one engine, so each recentre after the first starts from the offset left by
  // the one before: a yaw of 90 is zeroed, then -45 must be too.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.pitch) + ", " + std::to_string(c.yaw) + ", " +
                 std::to_string(c.roll));
    wearPhoneTurnedTo(math::euler(c.pitch, c.yaw, c.roll));
    frame();
    HeadsetTracking::recenter();
    // No frame runs after recenter(), so the new yaw has to show at once.
    const glm::vec3 e = signedEuler(HeadsetTracking::centerEyeLocalRotation());
    EXPECT_NEAR(e.x, c.pitch, 0.05f);
    EXPECT_NEAR(e.y, 0.0f, 0.05f);
    EXPECT_NEAR(e.z, c.roll, 0.05f);
  }
}

TEST_F(HeadsetTrackingFrames, TurnsAfterARecenterCountFromTheNewStraightAhead) {
  wearPhoneTurnedTo(math::euler(0.0f, 80.0f, 0.0f));
  frame();
  HeadsetTracking::recenter();
  wearPhoneTurnedTo(math::euler(0.0f, 110.0f, 0.0f));
  frame();
  // 110 - 80 = 30: the yaw held at the recentre is taken off later readings.
  EXPECT_NEAR(signedEuler(HeadsetTracking::centerEyeLocalRotation()).y, 30.0f, 0.05f);
  EXPECT_EQ(HeadsetTracking::recenterCount(), 1u);
}

// The drawn head: the frame's reading, or a later one a fast sensor gave since, turned on at
// its angular velocity to the moment asked for; recentring applies to it as to the frame's.
TEST_F(HeadsetTrackingFrames, ThePredictedHeadStartsFromTheNewestReading) {
  constexpr float kRadiansPerDegree = 0.017453292f;
  GyroscopeReading reading = DeviceAxes::gyroscopeFor(
      math::euler(0.0f, 30.0f, 0.0f), math::euler(0.0f, 28.5f, 0.0f), 1.0f / 60.0f, glm::vec3(0));
  Input::injectGyroscope(reading);  // 90 degrees per second to the right
  frame();
  const double start = Time::realtimeSinceStartup();
  const float predicted =
      signedEuler(HeadsetTracking::predictedCenterEyeLocalRotation(start + 0.02)).y;
  EXPECT_NEAR(predicted, 31.8f, 0.01f);
  EXPECT_NEAR(signedEuler(HeadsetTracking::centerEyeLocalRotation()).y, 30.0f, 0.01f);

  // Read again 8 ms into the frame: the head has slowed to 30 degrees per second.
  HeadsetTracking::reportLateReading(start + 0.008, math::euler(0.0f, 30.6f, 0.0f),
                                     glm::vec3(0.0f, 30.0f * kRadiansPerDegree, 0.0f));
  EXPECT_NEAR(signedEuler(HeadsetTracking::predictedCenterEyeLocalRotation(start + 0.02)).y, 30.96f,
              0.01f);
  // A reading older than the one held changes nothing.
  HeadsetTracking::reportLateReading(start + 0.004, math::euler(0.0f, 80.0f, 0.0f), glm::vec3(0));
  EXPECT_NEAR(signedEuler(HeadsetTracking::predictedCenterEyeLocalRotation(start + 0.02)).y, 30.96f,
              0.01f);

  HeadsetTracking::recenter();
  EXPECT_NEAR(signedEuler(HeadsetTracking::predictedCenterEyeLocalRotation(start + 0.02)).y, 0.96f,
              0.01f);
}

TEST_F(HeadsetTrackingFrames, OnTheDesktopTheMouseLookTurnsTheCentreEye) {
  InputSystem& input = engine.system<InputSystem>();
  input.setStandInsEnabled(true);
  input.standIns().look(600.0f, 0.0f);  // a quarter turn to the right
  frame();
  const glm::vec3 forward = HeadsetTracking::centerEyeLocalRotation() * math::kForward;
  EXPECT_LT(glm::length(forward - math::kRight), 1e-4f);
  HeadsetTracking::recenter();
  const glm::vec3 recentred = HeadsetTracking::centerEyeLocalRotation() * math::kForward;
  EXPECT_LT(glm::length(recentred - math::kForward), 1e-4f);
}

TEST_F(HeadsetTrackingFrames, TheMouseLooksTurnIsPredictedAsAGyroscopesIs) {
  InputSystem& input = engine.system<InputSystem>();
  input.setStandInsEnabled(true);
  for (int k = 0; k < 2; ++k) {
    input.standIns().look(20.0f, 0.0f);  // 3 degrees a frame: 180 degrees per second
    frame();
  }
  const double shown = Time::realtimeSinceStartup() + 1.0 / 60.0;
  EXPECT_NEAR(signedEuler(HeadsetTracking::predictedCenterEyeLocalRotation(shown)).y, 9.0f, 0.01f);
}

TEST(XRSettingsSwitch, StereoStartsOnUntilTheGameSwitchesItOff) {
  // Checks the starting value, so nothing earlier in the process may have called setEnabled.
  EXPECT_TRUE(XRSettings::enabled());
  XRSettings::setEnabled(false);
  EXPECT_FALSE(XRSettings::enabled());
}

}  // namespace
}  // namespace orbek
