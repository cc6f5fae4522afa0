// The shipped scenes from the first one on, headless: every scene loads whole on both
// headsets; the consent screen leads through the start-up scene into the menu; the simulated
// person's natural T-pose calibrates and starts the menu's intro; a menu button pressed by the
// person's fingertip and another chosen by gaze dwell each run their click actions once.
#include <string>

#include <gtest/gtest.h>

#include "platform/xr/HeadsetTracking.h"

#include "LaunchFixture.h"
#include "calibration/TPoseCalibration.h"
#include "menu/ButtonControl.h"
#include "menu/CamPlatformManager.h"
#include "menu/ClickCounter.h"
#include "menu/ItemInfo.h"
#include "menu/MenuUrbanControl.h"
#include "menu/Paralax_plane.h"
#include "platform/animation/Animator.h"
#include "platform/app/Preferences.h"
#include "platform/core/Maths.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Node.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "services/ClickInFrame.h"
#include "services/PrivacyPolicyController.h"
#include "settings/LoadControl.h"
#include "settings/ORBEKData.h"
#include "settings/ORBEKSittings.h"
#include "tracking/CurrentUserTracker.h"
#include "world/WorldMoover.h"

namespace orbek {
namespace {

using testing::Launch;

constexpr const char* kConsentKey = "acceptedprivacy";
constexpr const char* kButtons = "Menu/CenterMM/Panel/Buttons/";
// The menu's intro lasts 1.5 s; a little more for the frames around it.
constexpr int kIntroFrames = 110;
// The avatar's right arm in the menu, from the shoulder to the fingertip.
constexpr const char* kRightShoulder = "Player/Avatar/Hips/Spine/Chest/RightUpperArm";
constexpr const char* kRightFingertip =
    "Player/Avatar/Hips/Spine/Chest/RightUpperArm/RightForearm/RightHand/RightFingertip";
// The person first turns this far to the right (the right shoulder, and with it the pointing
// arm, draws back from the menu), then turns back left this much a frame, and at most this far.
constexpr float kTurnBack = 25.0f;
constexpr float kTurnPerFrame = 0.25f;
constexpr float kTurnFurthest = -25.0f;
// The avatar's first-person body, shown with the menu, and the right arm of the character
// model's free pose.
constexpr const char* kAvatarBody = "Player/Avatar";
constexpr const char* kManRightArm = "Player/Man/Body/Knock/Hips/Spine/RightArm";
const glm::quat kFreeRightArm = math::euler({0.0f, 0.0f, -70.0f});
// Frames of gaze that surely fill the ring (21 physics steps) and finish the glide.
constexpr int kDwellFrames = 90;
// A sideways tilt of the phone, g.
constexpr float kSidewaysTilt = 0.4f;
// The scene the start button releases.
constexpr const char* kGameScene = "Game";

// The gaze's reticle hangs on the head of the camera rig.
SceneObject& reticle() {
  return CamPlatformManager::getRatatedHead()->node().find("Reticle")->object();
}

// A direction of the menu's world in the sensor's room: the person faces the sensor, the
// avatar faces the menu, so the room is the world turned half round.
glm::vec3 roomDirection(const glm::vec3& world) {
  return {-world.x, world.y, -world.z};
}

// Turns the rig's head to look at the object.
void lookAt(const SceneObject& target) {
  Node& head = CamPlatformManager::getRatatedHead()->node();
  head.setRotation(math::lookRotation(target.node().position() - head.position()));
}

void storeConsent() {
  Preferences::setInt(kConsentKey, PrivacyPolicyController::kConsentGiven);
}

// Appends a counter to the button's click actions.
testing::ClickCounter& countClicks(Launch& game, const std::string& button) {
  testing::ClickCounter::registerForTests();
  auto* counter = game.object(button).addComponent<testing::ClickCounter>();
  game.component<ButtonControl>(button).ClickEvents.add(*counter, "Count");
  return *counter;
}

TEST(LaunchFlow, EveryShippedSceneLoadsWholeOnBothHeadsets) {
  for (HeadsetPlatform platform : {HeadsetPlatform::CardBoard, HeadsetPlatform::Oculus}) {
    Launch game("none", platform);
    ASSERT_EQ(game.build.scenes().front(), "PrivacyPolicy");
    for (const std::string& scene : game.build.scenes()) {
      SCOPED_TRACE(scene);
      EXPECT_TRUE(game.load(scene));
    }
  }
}

TEST(LaunchFlow, AFirstLaunchShowsTheConsentWindowAndAcceptingEntersTheMenu) {
  Launch game;
  ASSERT_TRUE(game.start());
  game.frames(3);
  EXPECT_EQ(game.sceneName(), "PrivacyPolicy");
  EXPECT_TRUE(game.object("Window").activeInHierarchy());

  ASSERT_TRUE(testing::clickInFrame(*game.engine, game.component<Button>("Window/ConsentLine"),
                                    Launch::kFrame));
  ASSERT_TRUE(
      testing::clickInFrame(*game.engine, game.component<Button>("Window/Accept"), Launch::kFrame));
  ASSERT_TRUE(game.framesUntilScene("Awake", 1));
  ASSERT_TRUE(game.framesUntilScene("StartMenu", 5));
  EXPECT_TRUE(ORBEKSittings::PhoneSensors());
  EXPECT_EQ(Preferences::getInt(kConsentKey), 1);
  // What the start-up scene set up is still there.
  EXPECT_NE(game.engine->findComponent<TPoseCalibration>(), nullptr);
  EXPECT_NE(game.engine->findComponent<CurrentUserTracker>(), nullptr);
}

TEST(LaunchFlow, AStoredConsentGoesStraightThroughAndThePhoneMenuPlaysItsIntro) {
  storeConsent();
  ORBEKData::MyScoreRecord = 0;
  Preferences::setInt("RecordScore", 0);
  Launch game;
  ASSERT_TRUE(game.start());
  ASSERT_TRUE(game.framesUntilScene("StartMenu", 8));
  game.frames(1);  // the menu's first frame: its start hooks
  EXPECT_FALSE(game.object("Menu/CenterMM").activeSelf());  // hidden until the intro ends
  EXPECT_FALSE(game.object(kAvatarBody).activeSelf());      // and the body with it
  EXPECT_TRUE(game.component<Animator>("Menu").isPlaying());
  game.frames(kIntroFrames);
  EXPECT_TRUE(game.object("Menu/CenterMM").activeSelf());
  EXPECT_TRUE(game.object(kAvatarBody).activeSelf());
  // The character model stays out of the player's own eyes here, as in the ride: from inside
  // it would hang over the view and cover the panel.
  for (const Camera* eye :
       CamPlatformManager::localCPM()->ActualTransform->getComponentsInChildren<Camera>(true))
    for (const MeshRenderer* part :
         game.object("Player/Man").getComponentsInChildren<MeshRenderer>(true))
      EXPECT_EQ(part->layers() & eye->cullingMask(), 0u)
          << part->object().path() << " seen by " << eye->object().path();
  EXPECT_TRUE(reticle().activeSelf());  // the gaze's ring, phone mode only
  // Without the sensor the avatar hides its left arm (the right one is the gun arm in every
  // mode) and the character holds its free pose: the right arm down.
  EXPECT_FALSE(game.object("Player/Avatar/Hips/Spine/Chest/LeftUpperArm").activeSelf());
  EXPECT_LT(math::angle(game.object(kManRightArm).node().rotation(), kFreeRightArm), 0.01f);
  EXPECT_EQ(game.component<Text>("Menu/CenterMM/Panel/Main/Records/ScoreRecord").text(), "0");
  // Nothing is loaded before START: the menu waits for the player.
  EXPECT_EQ(game.component<LoadControl>("LoadControl").asyncOer, nullptr);
}

// The menu in sensor mode after the natural T-pose: the intro has run.
class SensorMenu : public ::testing::Test {
 protected:
  void SetUp() override {
    storeConsent();
    game = std::make_unique<Launch>("sim");
    sensor = game->sensor();
    sensor->person().setPose(bt::SimPose::NaturalTPose);
    ASSERT_TRUE(game->start());
    ASSERT_TRUE(game->framesUntilScene("StartMenu", 8));
    ASSERT_TRUE(ORBEKSittings::Sensor());
    TPoseCalibration::Complate.subscribe([this] { ++calibrations; });
  }

  std::unique_ptr<Launch> game;
  bt::SimulatedSensor* sensor = nullptr;
  int calibrations = 0;
};

TEST_F(SensorMenu, TheNaturalTPoseCalibratesRecentresTheHeadAndStartsTheIntro) {
  EXPECT_FALSE(game->component<Animator>("Menu").isPlaying());
  const uint64_t recentred = HeadsetTracking::recenterCount();
  game->frames(60);  // a second of the pose: not yet
  EXPECT_EQ(calibrations, 0);
  EXPECT_FALSE(game->object("Menu/CenterMM").activeSelf());
  game->frames(150);
  EXPECT_EQ(calibrations, 1);
  EXPECT_EQ(HeadsetTracking::recenterCount(), recentred + 1);  // the head's straight ahead is new
  EXPECT_TRUE(LoadControl::MenuLoaded());
  game->frames(kIntroFrames);
  EXPECT_TRUE(game->object("Menu/CenterMM").activeSelf());
  EXPECT_FALSE(reticle().activeSelf());  // no gaze selection with the sensor
}

// The calibrated person, turned to the right, points the straight right arm at the button:
// the avatar's fingertip hovers in front of it. Turning back left brings the shoulder, and the
// fingertip with it, forward through the button until it has been pressed.
TEST_F(SensorMenu, TheAvatarsFingertipPushesTheHeadsetViewButtonAndItRunsOnce) {
  game->frames(210 + kIntroFrames);
  ASSERT_EQ(calibrations, 1);
  ASSERT_TRUE(game->object("Menu/CenterMM").activeInHierarchy());
  const std::string vrButton = std::string(kButtons) + "VR";
  testing::ClickCounter& counter = countClicks(*game, vrButton);
  const bool stereoBefore = ORBEKData::vrMode();
  const SceneObject& fingertip = game->object(kRightFingertip);
  const SceneObject& proxy = game->object(vrButton + "/FingerR");  // the tip in button space

  bt::SimulatedPerson& person = sensor->person();
  person.setPose(bt::SimPose::Standing);
  float yaw = kTurnBack;
  person.setYaw(yaw);
  game->frames(5);
  const glm::vec3 shoulder = game->object(kRightShoulder).node().position();
  person.aimRightArm(roomDirection(game->object(vrButton).node().position() - shoulder));
  game->frames(5);
  ASSERT_EQ(counter.count, 0) << "pressed before the turn";
  EXPECT_TRUE(fingertip.activeInHierarchy());  // the sensor shows the avatar's arms
  EXPECT_LT(proxy.node().localPosition().z, 0.0f) << "the fingertip starts in front of the face";

  while (yaw > kTurnFurthest && counter.count == 0) {
    yaw -= kTurnPerFrame;
    person.setYaw(yaw);
    game->frames(1);
  }
  EXPECT_EQ(counter.count, 1);
  game->frames(60);  // the finger stays in: the press is not repeated
  EXPECT_EQ(counter.count, 1);
  EXPECT_NE(ORBEKData::vrMode(), stereoBefore);
}

// Phone mode on a cardboard holder without a gyroscope, so the test turns the head itself:
// looking at the tutorial button until the ring has filled opens the tutorial, once.
TEST(LaunchFlow, GazeDwellOnAButtonRunsItsClickOnceAndTheStartButtonEntersTheGame) {
  storeConsent();
  Input::injectSupportsGyroscope(false);
  Launch game;
  ASSERT_TRUE(game.start());
  ASSERT_TRUE(game.framesUntilScene("StartMenu", 8));
  game.frames(1 + kIntroFrames);
  ASSERT_TRUE(game.object("Menu/CenterMM").activeInHierarchy());
  const std::string tutorial = std::string(kButtons) + "Tutorial";
  testing::ClickCounter& counter = countClicks(game, tutorial);

  // The phone tilted sideways would steer a ride; the menu's avatar steers nothing.
  const glm::vec3 level = Input::acceleration();
  Input::injectAcceleration(level + glm::vec3(kSidewaysTilt, 0.0f, 0.0f));
  lookAt(game.object(tutorial));
  game.frames(kDwellFrames);
  EXPECT_EQ(WorldMoover::ToMower, glm::vec3(0.0f));
  Input::injectAcceleration(level);
  EXPECT_EQ(counter.count, 1);
  EXPECT_FALSE(game.object("Menu/CenterMM/Panel/Main").activeSelf());
  EXPECT_TRUE(game.object("Menu/Tutorial/Pages/Nav").activeSelf());
  // The pages speak of the phone's way of playing.
  EXPECT_EQ(game.component<Text>("Menu/Tutorial/Pages/Page1/Text").text().rfind("Look at", 0), 0u);

  // Back out of the tutorial, then gaze at the start button: it loads the game and lets it in.
  game.component<Paralax_plane>("Menu/Tutorial").ShowMenu();
  game.frames(1);
  // The gaze reaches the labels past the avatar's head, which stands where the player's does.
  const std::string label = "Menu/CenterMM/Panel/Main/RecordsInfo";
  lookAt(game.object(label));
  game.frames(3);
  EXPECT_TRUE(game.component<ItemInfo>(label).look);
  lookAt(game.object(std::string(kButtons) + "Start"));
  EXPECT_TRUE(game.framesUntilScene(kGameScene, kDwellFrames));
  EXPECT_FALSE(LoadControl::WaitLoad());
}

}  // namespace
}  // namespace orbek
