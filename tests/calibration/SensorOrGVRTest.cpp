/*
 * Checks how a camera rig's head turns with the phone's reported attitude, when its heading is
 * recentred, where its eyes sit and which pose is drawn. Test data goes in as gyroscope readings
 * and as raised calibration events; results come out of the cameras' nodes, the recentre counter
 * and a hook that runs before drawing. The rig starts in an engine frame, so the tests run a frame
 * before they raise an event or read a camera. The drawn-pose tests build on the same rig and
 * compare the head seen by game logic with the one used for the picture.
 */
#include "calibration/SensorOrGVR.h"

#include <gtest/gtest.h>

#include "calibration/TPoseCalibration.h"
#include "platform/core/Maths.h"
#include "platform/core/Time.h"
#include "platform/input/DeviceAxes.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Node.h"
#include "platform/scene/SceneObject.h"
#include "platform/xr/HeadsetTracking.h"
#include "platform/xr/ViewerProfile.h"
#include "settings/ORBEKSittings.h"

namespace orbek {
namespace {

using Mode = ORBEKSittings::modesGame;

// Pitch and yaw both differ from zero, so a recentring can be seen to drop the yaw and keep the
// pitch.
const glm::quat kTurnedHead = math::euler(15.0f, 70.0f, 0.0f);

// The cardboard rig's head source in a scene whose mode is already decided.
class SensorOrGVRTest : public ::testing::Test {
 protected:
  // The mode and gyroscope flags are set after Inicializate and before the rig exists. The rig
  // stays inactive until its three cameras are assigned, so the component does not wake with null
  // cameras.
  void makeRig(Mode mode, bool gyro) {
    engine.system<InputSystem>();
    auto* asset = engine.createObject("Settings").addComponent<ORBEKSittings>();
    asset->Inicializate();
    ORBEKSittings::modeGame(mode);
    ORBEKSittings::haveGyro(gyro);

    SceneObject& rig = engine.createObject("Rig");
    rig.setActive(false);
    SceneObject& head = engine.createObject("Head");
    head.node().setParent(&rig.node());
    source = rig.addComponent<SensorOrGVR>();
    source->mainCam = head.addComponent<Camera>();
    source->Left = camera("LeftEye", head);
    source->Right = camera("RightEye", head);
    rig.setActive(true);
  }
  Camera* camera(const char* name, SceneObject& parent) {
    SceneObject& eye = engine.createObject(name);
    eye.node().setParent(&parent.node());
    return eye.addComponent<Camera>();
  }
  // Injects an attitude without a turn rate, then runs the one frame that carries it to the head
  // camera.
  void turnHeadTo(const glm::quat& head) {
    GyroscopeReading reading;
    reading.attitude = DeviceAxes::attitudeFromHead(head);
    Input::injectGyroscope(reading);
    engine.advanceFrame(1.0f / 60);
  }
  glm::quat headLocal() const { return source->MainCam()->node().localRotation(); }

  Engine engine;
  // Owned by the engine: it dangles once the rig is destroyed and flushed, until makeRig sets it
  // again.
  SensorOrGVR* source = nullptr;
};

struct FollowCase {
  const char* name;
  Mode mode;
  bool gyro;
  // False expects the head to stay at the identity rotation.
  bool follows;
};

TEST_F(SensorOrGVRTest, TheHeadFollowsTheHeadsetTrackingUnlessThePhoneCannotTell) {
  const FollowCase cases[] = {
      {"sensor mode", Mode::Sensor, true, true},
      {"sensor mode, no gyroscope", Mode::Sensor, false, true},
      {"phone mode with gyroscope", Mode::Phone, true, true},
      {"phone mode without gyroscope", Mode::Phone, false, false},
  };
  for (const FollowCase& c : cases) {
    SCOPED_TRACE(c.name);
    makeRig(c.mode, c.gyro);
    turnHeadTo(kTurnedHead);
    if (c.follows)
      EXPECT_LT(math::angle(headLocal(), kTurnedHead), 0.01f);
    else
      EXPECT_LT(math::angle(headLocal(), glm::quat(1, 0, 0, 0)), 0.01f);
    // The rig goes before the next makeRig overwrites `source`, so two head sources are not at
    // work together.
    engine.destroy(source->object());
    engine.flushDestroyed();
  }
}

TEST_F(SensorOrGVRTest, InSensorModeEachSuccessfulCalibrationRecentresOnce) {
  makeRig(Mode::Sensor, true);
  turnHeadTo(kTurnedHead);
  const uint64_t before = HeadsetTracking::recenterCount();
  // The raised rotation's 40 degrees of yaw must not count: taken off the head's 70 they would
  // leave 30, while the check below expects 0.
  TPoseCalibration::onSuccess.raise(math::euler(5.0f, 40.0f, 0.0f));
  EXPECT_EQ(HeadsetTracking::recenterCount(), before + 1);
  // The same attitude goes in again, so a changed yaw can only come from the recentring.
  turnHeadTo(kTurnedHead);
  // The heading of that moment is the new straight ahead; the pitch stays.
  EXPECT_NEAR(math::deltaAngle(0.0f, math::eulerAngles(headLocal()).y), 0.0f, 0.1f);
  EXPECT_NEAR(math::deltaAngle(0.0f, math::eulerAngles(headLocal()).x), 15.0f, 0.1f);

  TPoseCalibration::onSuccess.raise(glm::quat(1, 0, 0, 0));
  EXPECT_EQ(HeadsetTracking::recenterCount(), before + 2);
  TPoseCalibration::Complate.raise();  // only the success event recentres here
  EXPECT_EQ(HeadsetTracking::recenterCount(), before + 2);
}

TEST_F(SensorOrGVRTest, InPhoneModeCalibrationEventsAreNotListenedTo) {
  makeRig(Mode::Phone, true);
  // This frame lets the rig start; without it a count of zero would prove nothing.
  turnHeadTo(kTurnedHead);
  TPoseCalibration::onSuccess.raise(glm::quat(1, 0, 0, 0));
  EXPECT_EQ(HeadsetTracking::recenterCount(), 0u);
}

TEST_F(SensorOrGVRTest, ADestroyedHeadSourceNoLongerRecentres) {
  makeRig(Mode::Sensor, true);
  turnHeadTo(kTurnedHead);
  engine.destroy(source->object());
  engine.flushDestroyed();
  // The event is static and outlives the component, so a subscription left behind would still be
  // called here.
  TPoseCalibration::onSuccess.raise(glm::quat(1, 0, 0, 0));
  EXPECT_EQ(HeadsetTracking::recenterCount(), 0u);
}

TEST_F(SensorOrGVRTest, ThroughAViewersLensesTheEyesSitAsFarApartAndSeeAsMuchAsTheLenses) {
  for (const ViewerProfile& viewer : ViewerProfile::shipped()) {
    SCOPED_TRACE(viewer.name);
    engine.system<RenderSystem>().setViewer(viewer);
    makeRig(Mode::Phone, true);
    // The scene's own values, 64 mm between the eyes and 70 degrees, are set before the rig's
    // first frame. A viewer without lenses must leave them alone.
    source->Left->node().setLocalPosition({-0.032f, 0.0f, 0.0f});
    source->Right->node().setLocalPosition({0.032f, 0.0f, 0.0f});
    source->Left->setFieldOfView(70.0f);
    source->Right->setFieldOfView(70.0f);
    engine.advanceFrame(1.0f / 60);
    // Each eye sits half the lens distance from the middle: lenses 0.060 m apart would give x =
    // -0.030 and 0.030.
    const float half = viewer.hasLens() ? viewer.interLensMetres * 0.5f : 0.032f;
    const float fieldOfView = viewer.hasLens() ? viewer.fieldOfViewDegrees : 70.0f;
    EXPECT_FLOAT_EQ(source->Left->node().localPosition().x, -half);
    EXPECT_FLOAT_EQ(source->Right->node().localPosition().x, half);
    EXPECT_FLOAT_EQ(source->Left->fieldOfView(), fieldOfView);
    EXPECT_FLOAT_EQ(source->Right->fieldOfView(), fieldOfView);
    engine.destroy(source->object());
    engine.flushDestroyed();
  }
}

// A phone-mode rig under the (null) renderer, its head worn by a player whose yaw the test
// sets frame by frame; `drawn` is the head's rotation while the cameras are drawn.
class SensorOrGVRDrawnPose : public SensorOrGVRTest {
 protected:
  static constexpr float kFrameSeconds = 1.0f / 60.0f;

  void SetUp() override {
    render = &engine.system<RenderSystem>();
    makeRig(Mode::Phone, true);
    // The rig starts in the first frame and then takes its place before this observer.
    engine.advanceFrame(kFrameSeconds);
    render->beforeDraw().subscribe(this, [this] { drawn = headLocal(); });
    start = Time::realtimeSinceStartup();
  }
  // One frame whose start sees the head at `yaw`, having been at `previousYaw` a frame before.
  void frame(float yaw, float previousYaw) {
    // The two yaws give the reading its turn rate: from 0 to 1.5 degrees in 1/60 s is 90 degrees
    // per second.
    Input::injectGyroscope(DeviceAxes::gyroscopeFor(math::euler(0.0f, yaw, 0.0f),
                                                    math::euler(0.0f, previousYaw, 0.0f),
                                                    kFrameSeconds, glm::vec3(0.0f)));
    engine.advanceFrame(kFrameSeconds);
  }
  // Wraps the yaw to the half turn either side of zero, so 350 reads as -10.
  static float yawOf(const glm::quat& q) { return math::deltaAngle(0.0f, math::eulerAngles(q).y); }

  RenderSystem* render = nullptr;
  double start = 0.0;
  glm::quat drawn{1.0f, 0.0f, 0.0f, 0.0f};
};

TEST_F(SensorOrGVRDrawnPose, AHeadTurningSteadilyIsDrawnWhereItIsWhenThePictureIsShown) {
  constexpr float kDegreesPerSecond = 90.0f;
  auto yawAt = [&](double seconds) {
    return static_cast<float>(kDegreesPerSecond * (seconds - start));
  };
  for (int k = 1; k <= 120; ++k) {
    const double frameStart = start + k * static_cast<double>(kFrameSeconds);
    frame(yawAt(frameStart), yawAt(frameStart - kFrameSeconds));
    SCOPED_TRACE("frame " + std::to_string(k));
    // The picture is shown one frame after the frame began. In frame 1 the head is at 1.5 degrees
    // and the drawn yaw must be near 3.0; drawing the unpredicted 1.5 would miss the 0.3
    // tolerance.
    const float onScreen = yawAt(frameStart + kFrameSeconds);
    EXPECT_LE(std::abs(math::deltaAngle(yawOf(drawn), onScreen)), 0.3f);
    // The game's logic still sees the head as it was when the frame began.
    EXPECT_NEAR(math::deltaAngle(yawOf(headLocal()), yawAt(frameStart)), 0.0f, 0.01f);
  }
}

TEST_F(SensorOrGVRDrawnPose, AHeadThatStopsIsDrawnStillFromTheFirstReadingThatShowsIt) {
  float yaw = 0.0f;
  for (int k = 0; k < 30; ++k) {
    frame(yaw + 1.5f, yaw);
    yaw += 1.5f;
  }
  for (int k = 0; k < 30; ++k) {
    // Equal yaws mean a zero rate. A prediction still using the earlier 90 degrees per second
    // would overshoot by 1.5 degrees in the first still frame.
    frame(yaw, yaw);
    SCOPED_TRACE("still frame " + std::to_string(k));
    EXPECT_NEAR(math::deltaAngle(yawOf(drawn), yaw), 0.0f, 0.01f);
  }
}

TEST_F(SensorOrGVRDrawnPose, AHeadAtRestDoesNotDriftWithAGyroscopesNoise) {
  const glm::quat rest = math::euler(-10.0f, 35.0f, 0.0f);
  for (int k = 0; k < 120; ++k) {
    GyroscopeReading reading = DeviceAxes::gyroscopeFor(rest, rest, kFrameSeconds, glm::vec3(0));
    // A resting phone's gyroscope still reads a few tenths of a degree per second.
    const float sign = k % 3 == 0 ? -1.0f : 1.0f;
    // The largest part, 0.005 rad/s, is about 0.0048 degrees per frame, already over the 0.001
    // limit if the prediction applied it. Two frames in three share a sign, so summed noise would
    // not cancel out either.
    reading.rotationRateUnbiased = sign * glm::vec3(0.003f, -0.005f, 0.002f);
    reading.rotationRate = reading.rotationRateUnbiased;
    Input::injectGyroscope(reading);
    engine.advanceFrame(kFrameSeconds);
    // Raw Euler differences can be a full turn apart, hence the wrapping below; roll is not
    // checked.
    const glm::vec3 offBy = math::eulerAngles(drawn) - math::eulerAngles(rest);
    ASSERT_LT(std::abs(math::deltaAngle(0.0f, offBy.x)) + std::abs(math::deltaAngle(0.0f, offBy.y)),
              0.001f)
        << "frame " << k;
  }
}

}  // namespace
}  // namespace orbek
