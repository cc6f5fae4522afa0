/*
 * Feeds thirty frames of a steady turn as gyroscope readings and compares the eye's rotation at
 * two moments of each frame: during the draw, and after the frame has returned. The two must lie
 * one frame's turn apart, 90 / 60 = 1.5 degrees.
 */
#include "menu/OculusHeadPose.h"

#include <gtest/gtest.h>

#include "platform/core/Maths.h"
#include "platform/core/Time.h"
#include "platform/input/DeviceAxes.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "platform/render/RenderSystem.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Node.h"
#include "platform/scene/SceneObject.h"

namespace orbek {
namespace {

constexpr float kFrameSeconds = 1.0f / 60.0f;

float yawOf(const glm::quat& q) {
  return math::deltaAngle(0.0f, math::eulerAngles(q).y);
}

// The Oculus rig's eye turning at 90 degrees per second: drawn where the head is when the
// picture is shown, while the game sees the head of the frame's start.
TEST(OculusHeadPose, TheEyeIsDrawnWhereTheTurningHeadIsWhenThePictureIsShown) {
  Engine engine;
  engine.system<InputSystem>();
  RenderSystem& render = engine.system<RenderSystem>();
  SceneObject& eye = engine.createObject("CenterEyeAnchor");
  eye.addComponent<OculusHeadPose>();
  engine.advanceFrame(kFrameSeconds);
  glm::quat drawn{1.0f, 0.0f, 0.0f, 0.0f};
  // The handler runs inside advanceFrame, so it catches the rotation in force for the draw, which
  // is no longer on the node when the frame returns.
  render.beforeDraw().subscribe(&drawn, [&] { drawn = eye.node().localRotation(); });

  const double start = Time::realtimeSinceStartup();
  auto yawAt = [&](double seconds) { return static_cast<float>(90.0 * (seconds - start)); };
  for (int k = 1; k <= 30; ++k) {
    const double frameStart = start + k * static_cast<double>(kFrameSeconds);
    // Both poses lie on the same line one frame apart, so every injected reading describes the
    // same 90 degrees per second.
    Input::injectGyroscope(DeviceAxes::gyroscopeFor(
        math::euler(0.0f, yawAt(frameStart), 0.0f),
        math::euler(0.0f, yawAt(frameStart - kFrameSeconds), 0.0f), kFrameSeconds, glm::vec3(0)));
    engine.advanceFrame(kFrameSeconds);
    SCOPED_TRACE("frame " + std::to_string(k));
    // The tolerance is a fifth of the 1.5 degree step, so an eye drawn at the frame's start pose
    // would fail.
    EXPECT_LE(std::abs(math::deltaAngle(yawOf(drawn), yawAt(frameStart + kFrameSeconds))), 0.3f);
    EXPECT_NEAR(math::deltaAngle(yawOf(eye.node().localRotation()), yawAt(frameStart)), 0.0f,
                0.01f);
  }
}

}  // namespace
}  // namespace orbek
