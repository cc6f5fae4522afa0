#include <string>

#include <gtest/gtest.h>

#include "platform/core/Maths.h"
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

TEST(XRSettingsSwitch, StereoStartsOnUntilTheGameSwitchesItOff) {
  // Checks the starting value, so nothing earlier in the process may have called setEnabled.
  EXPECT_TRUE(XRSettings::enabled());
  XRSettings::setEnabled(false);
  EXPECT_FALSE(XRSettings::enabled());
}

}  // namespace
}  // namespace orbek
