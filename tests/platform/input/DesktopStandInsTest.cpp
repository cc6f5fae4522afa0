#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "SdlEvents.h"
#include "platform/core/Maths.h"
#include "platform/input/DeviceAxes.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "platform/scene/Engine.h"

namespace orbek {
namespace {

using testing::SdlEventQueue;

// Twenty frames make one second; the expected angles below follow from this step.
constexpr float kDt = 0.05f;

::testing::AssertionResult near(const glm::vec3& actual, const glm::vec3& expected,
                                float tolerance = 1e-4f) {
  // A NaN distance compares false here and so ends as a failure.
  if (glm::length(actual - expected) <= tolerance)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") is not (" << expected.x
         << ", " << expected.y << ", " << expected.z << ")";
}

// Reads the attitude of the latest frame, so call it after frame().
glm::quat head() {
  return DeviceAxes::headFromAttitude(Input::gyro().attitude());
}

class StandIns : public ::testing::Test {
 protected:
  void SetUp() override {
    input().setStandInsEnabled(true);
    frame();
  }
  InputSystem& input() { return engine.system<InputSystem>(); }
  void frame() { engine.advanceFrame(kDt); }
  void frames(float seconds) {
    // Rounded and not cut off, since a quotient such as 0.5 / 0.05 may land just under 10 in
    // floating point and lose a frame.
    for (int i = 0; i < static_cast<int>(std::lround(seconds / kDt)); ++i)
      frame();
  }
  // Press and release reach the same frame, so a key tapped this way has to act on its press
  // alone.
  void tap(SDL_Keycode key) {
    SdlEventQueue::key(key, true);
    SdlEventQueue::key(key, false);
  }
  // Declared before the engine, so it is built first and outlives it.
  SdlEventQueue queue;
  Engine engine;
};

// A real phone's gyroscope agrees with itself: gravity is the world's down seen from the
// device, and the rate is the turn of the attitude over the frame.
TEST_F(StandIns, MouseLookGivesAConsistentGyroscope) {
  struct Move {
    int right, down;
  };
  // At 0.15 degrees per count, the pitch runs through 0, 30, 15, 75 and 67.5 degrees down. The
  // last move also turns 300 degrees in a single frame, more than half a circle.
  const Move moves[] = {{0, 0}, {600, 0}, {0, 200}, {-300, -100}, {150, 400}, {2000, -50}};
  glm::quat previousAttitude = Input::gyro().attitude();
  for (const Move& move : moves) {
    SCOPED_TRACE(std::to_string(move.right) + ", " + std::to_string(move.down));
    SdlEventQueue::mouseMotion(0, 0, move.right, move.down);
    frame();
    const Gyroscope& gyro = Input::gyro();
    const glm::quat attitude = gyro.attitude();
    EXPECT_NEAR(glm::length(attitude), 1.0f, 1e-5f);
    // The conjugate of a unit quaternion is its inverse, so it takes a world direction into the
    // device's axes.
    EXPECT_TRUE(near(gyro.gravity(), glm::conjugate(attitude) * DeviceAxes::kWorldDown));
    // Rate times frame time is a rotation vector: its length is the angle in radians, its
    // direction the axis. It is multiplied on the right because the axis is given in device space.
    // The first move gives a zero vector, which has no direction to normalize.
    const glm::vec3 turn = gyro.rotationRateUnbiased() * kDt;
    const glm::quat turned =
        glm::length(turn) > 0.0f
            ? previousAttitude * glm::angleAxis(glm::length(turn), glm::normalize(turn))
            : previousAttitude;
    EXPECT_LT(math::angle(turned, attitude), 0.05f);
    EXPECT_TRUE(near(Input::acceleration(), gyro.gravity())) << "still, so only gravity";
    EXPECT_TRUE(near(DeviceAxes::headFromCompassRaw(Input::compass().rawVector()),
                     glm::conjugate(head()) * DeviceAxes::kEarthField, 1e-3f));
    previousAttitude = attitude;
  }
}

TEST_F(StandIns, MouseRightTurnsRightAndMouseDownLooksDown) {
  SdlEventQueue::mouseMotion(0, 0, 600, 0);  // 90 degrees
  frame();
  EXPECT_TRUE(near(head() * math::kForward, math::kRight));
  EXPECT_TRUE(near(Input::gyro().gravity(), {0.0f, -1.0f, 0.0f})) << "turning keeps it level";
  // Turning right is clockwise seen from above: a negative rate about the device's y.
  EXPECT_LT(Input::gyro().rotationRateUnbiased().y, 0.0f);

  SdlEventQueue::mouseMotion(0, 0, 0, 400);  // 60 degrees down
  frame();
  // Pitching 60 degrees down takes gravity from (0, -1, 0) to about (0, -0.5, -0.866).
  const float s = std::sin(60.0f * math::kDeg2Rad), c = std::cos(60.0f * math::kDeg2Rad);
  EXPECT_TRUE(near(Input::gyro().gravity(), {0.0f, -c, -s})) << "towards face-up (0, 0, -1)";
  // The rate covers the latest frame only, so a frame without motion brings it back to zero.
  frame();
  EXPECT_TRUE(near(Input::gyro().rotationRateUnbiased(), glm::vec3(0.0f))) << "still again";
}

TEST_F(StandIns, MouseMotionTurnsTheHeadOnlyWhileThePointerIsCaptured) {
  EXPECT_TRUE(input().standIns().pointerCaptured());
  // Events act in queue order: the Tab frees the pointer before the motion of the same frame
  // arrives. The exact identity below shows that none of the motion got through.
  tap(SDLK_TAB);
  SdlEventQueue::mouseMotion(0, 0, 300, 300);
  frame();
  EXPECT_FALSE(input().standIns().pointerCaptured());
  EXPECT_EQ(Input::gyro().attitude(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  tap(SDLK_TAB);
  // Captured again within this frame, 300 counts turn 45 degrees. The forward vector has no
  // vertical part, so the motion ignored earlier is not made up later.
  SdlEventQueue::mouseMotion(0, 0, 300, 0);
  frame();
  EXPECT_TRUE(near(head() * math::kForward,
                   {std::sin(45.0f * math::kDeg2Rad), 0.0f, std::cos(45.0f * math::kDeg2Rad)}));
}

TEST_F(StandIns, EscapeIsTheBackButtonForOneFrameEachWay) {
  SdlEventQueue::key(SDLK_ESCAPE, true);
  frame();
  EXPECT_TRUE(Input::getHeadsetButtonDown(HeadsetButton::Back));
  EXPECT_TRUE(Input::getKeyDown(KeyCode::Escape)) << "and still the Escape key";
  frame();
  EXPECT_FALSE(Input::getHeadsetButtonDown(HeadsetButton::Back));
  EXPECT_TRUE(Input::getHeadsetButton(HeadsetButton::Back));
  SdlEventQueue::key(SDLK_ESCAPE, false);
  frame();
  EXPECT_TRUE(Input::getHeadsetButtonUp(HeadsetButton::Back));
  frame();
  EXPECT_FALSE(Input::getHeadsetButtonUp(HeadsetButton::Back));
}

TEST_F(StandIns, LeftMouseButtonAndEnterHoldThePrimaryButtonAndTouchTheScreen) {
  struct Press {
    std::string name;
    void (*press)(bool down);
  };
  const Press presses[] = {
      {"left mouse", [](bool d) { SdlEventQueue::mouseButton(SDL_BUTTON_LEFT, d); }},
      {"Enter", [](bool d) { SdlEventQueue::key(SDLK_RETURN, d); }},
      {"keypad Enter", [](bool d) { SdlEventQueue::key(SDLK_KP_ENTER, d); }},
  };
  // Each round ends released, so the next source starts with a fresh press edge.
  for (const Press& p : presses) {
    SCOPED_TRACE(p.name);
    p.press(true);
    frame();
    EXPECT_TRUE(Input::getHeadsetButtonDown(HeadsetButton::Primary));
    EXPECT_TRUE(Input::getMouseButtonDown(0));
    frame();
    EXPECT_TRUE(Input::getHeadsetButton(HeadsetButton::Primary));
    EXPECT_TRUE(Input::getMouseButton(0));
    p.press(false);
    frame();
    EXPECT_TRUE(Input::getHeadsetButtonUp(HeadsetButton::Primary));
    EXPECT_TRUE(Input::getMouseButtonUp(0));
  }
  // Held by two at once, it stays held until both let go: no release in between.
  SdlEventQueue::mouseButton(SDL_BUTTON_LEFT, true);
  SdlEventQueue::key(SDLK_RETURN, true);
  SdlEventQueue::mouseButton(SDL_BUTTON_LEFT, false);
  frame();
  EXPECT_TRUE(Input::getHeadsetButton(HeadsetButton::Primary));
  EXPECT_TRUE(Input::getMouseButton(0));
  EXPECT_FALSE(Input::getHeadsetButtonUp(HeadsetButton::Primary) || Input::getMouseButtonUp(0));
  SdlEventQueue::key(SDLK_RETURN, false);
  frame();
  EXPECT_TRUE(Input::getHeadsetButtonUp(HeadsetButton::Primary) && Input::getMouseButtonUp(0));
}

TEST_F(StandIns, SwitchingThemOffLetsGoOfWhatTheyHold) {
  SdlEventQueue::key(SDLK_ESCAPE, true);
  SdlEventQueue::key(SDLK_g, true);
  SdlEventQueue::mouseButton(SDL_BUTTON_LEFT, true);
  frame();
  // No key-up is queued: switching off must itself produce the release edges, or a game would see
  // the buttons held for good.
  input().setStandInsEnabled(false);
  frame();
  for (HeadsetButton button :
       {HeadsetButton::Back, HeadsetButton::Primary, HeadsetButton::DpadRight})
    EXPECT_TRUE(Input::getHeadsetButtonUp(button)) << static_cast<int>(button);
  EXPECT_TRUE(Input::getMouseButtonUp(0));
  EXPECT_FALSE(input().standIns().pointerCaptured());
}

TEST_F(StandIns, GHoldsTheDpadRight) {
  SdlEventQueue::key(SDLK_g, true);
  frames(0.5f);
  EXPECT_TRUE(Input::getHeadsetButton(HeadsetButton::DpadRight));
  SdlEventQueue::key(SDLK_g, false);
  frame();
  EXPECT_FALSE(Input::getHeadsetButton(HeadsetButton::DpadRight));
}

TEST_F(StandIns, SideTiltKeysTiltAndLevelOutWhenReleased) {
  SdlEventQueue::key(SDLK_LEFT, true);
  // At 90 degrees per second, twenty frames would reach 90 degrees without the stop.
  frames(1.0f);  // the tilt stops at 45 degrees
  const float s45 = std::sin(45.0f * math::kDeg2Rad);
  EXPECT_TRUE(near(Input::acceleration(), {-s45, -s45, 0.0f})) << "leaning left";
  EXPECT_TRUE(near(Input::gyro().gravity(), Input::acceleration()));
  SdlEventQueue::key(SDLK_LEFT, false);
  frames(0.5f);
  EXPECT_TRUE(near(Input::acceleration(), {0.0f, -1.0f, 0.0f}));

  SdlEventQueue::key(SDLK_RIGHT, true);
  // Four frames of 4.5 degrees, starting from level because the left tilt has run out.
  frames(0.2f);  // 18 degrees
  EXPECT_NEAR(Input::acceleration().x, std::sin(18.0f * math::kDeg2Rad), 1e-4f);
}

TEST_F(StandIns, UpDownTiltKeysPitchAndStayThere) {
  SdlEventQueue::key(SDLK_DOWN, true);
  // Ten frames of 3 degrees. Unlike the side tilt, the pitch does not return during the idle half
  // second that follows.
  frames(0.5f);  // 30 degrees down
  SdlEventQueue::key(SDLK_DOWN, false);
  frames(0.5f);
  const float s = std::sin(30.0f * math::kDeg2Rad), c = std::cos(30.0f * math::kDeg2Rad);
  EXPECT_TRUE(near(Input::acceleration(), {0.0f, -c, -s}));
  SdlEventQueue::key(SDLK_UP, true);
  // Sixty degrees upwards, from 30 down to 30 up, which flips the sign of gravity's z.
  frames(1.0f);
  EXPECT_TRUE(near(Input::acceleration(), {0.0f, -c, s})) << "30 degrees up";
}

// The turn keys turn the head about the vertical, as the mouse does, and it stays turned.
TEST_F(StandIns, TurnKeysTurnTheHeadAndItStaysTurned) {
  SdlEventQueue::key(SDLK_x, true);
  frames(0.5f);  // 45 degrees to the right
  SdlEventQueue::key(SDLK_x, false);
  frames(0.5f);
  EXPECT_NEAR(input().standIns().yawDegrees(), 45.0f, 0.5f);
  const float s = std::sin(45.0f * math::kDeg2Rad), c = std::cos(45.0f * math::kDeg2Rad);
  EXPECT_TRUE(near(head() * math::kForward, {s, 0.0f, c}, 1e-3f));
  SdlEventQueue::key(SDLK_z, true);
  // Ninety degrees back from 45 gives -45, which yawDegrees reports as 315.
  frames(1.0f);
  EXPECT_NEAR(input().standIns().yawDegrees(), 315.0f, 0.5f) << "45 degrees to the left";
}

TEST_F(StandIns, JerkKeyGivesAShortUpwardPulse) {
  tap(SDLK_j);
  frame();
  EXPECT_TRUE(near(Input::gyro().userAcceleration(), {0.0f, 1.0f, 0.0f}));
  EXPECT_TRUE(near(Input::acceleration(), {0.0f, 0.0f, 0.0f})) << "gravity plus the pulse";
  // Five more frames are enough for the pulse to end and leave gravity alone.
  frames(0.25f);
  EXPECT_TRUE(near(Input::gyro().userAcceleration(), glm::vec3(0.0f)));
  EXPECT_TRUE(near(Input::acceleration(), {0.0f, -1.0f, 0.0f}));
}

TEST_F(StandIns, AControllerGyroscopeTurnsTheHead) {
  SdlEventQueue::controllerGyro(0.0f, 1.0f, 0.0f);  // turning left at 1 radian per second
  frame();
  EXPECT_TRUE(near(Input::gyro().rotationRateUnbiased(), {0.0f, 1.0f, 0.0f}));
  // A zero rate is queued so that the second frame adds no turn. One frame at 1 radian per second
  // makes 0.05 radians in total, so forward is about (-0.05, 0, 0.999).
  SdlEventQueue::controllerGyro(0.0f, 0.0f, 0.0f);
  frame();
  const glm::vec3 forward = head() * math::kForward;
  EXPECT_TRUE(near(forward, {-std::sin(kDt), 0.0f, std::cos(kDt)}));
}

TEST_F(StandIns, APhoneWithoutGyroscopeCanBePretended) {
  input().standIns().setReportsGyroscope(false);
  frame();
  EXPECT_FALSE(Input::supportsGyroscope());
}

TEST_F(StandIns, SwitchedOffTheyLeaveInjectedReadingsAlone) {
  input().setStandInsEnabled(false);
  Input::injectAcceleration({0.0f, 0.0f, -1.0f});
  SdlEventQueue::key(SDLK_ESCAPE, true);
  frame();
  EXPECT_EQ(Input::acceleration(), glm::vec3(0.0f, 0.0f, -1.0f));
  EXPECT_FALSE(Input::getHeadsetButton(HeadsetButton::Back));
}

}  // namespace
}  // namespace orbek
