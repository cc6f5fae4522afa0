// The shipped scenes from the first one on, headless: every scene loads whole on both
// headsets; the consent screen leads through the start-up scene into the menu; the simulated
// person's natural T-pose calibrates and starts the menu's intro; a menu button pressed by the
// person's fingertip and another chosen by gaze dwell each run their click actions once.
#include <string>

#include <gtest/gtest.h>

#include "platform/xr/HeadsetTracking.h"

#include "LaunchFixture.h"
#include "calibration/CalibrationInfo.h"
#include "calibration/TPoseCalibration.h"
#include "menu/ButtonControl.h"
#include "menu/CamPlatformManager.h"
#include "menu/ClickCounter.h"
#include "menu/MenuUrbanControl.h"
#include "menu/Paralax_plane.h"
#include "platform/animation/Animator.h"
#include "platform/app/Preferences.h"
#include "platform/core/Maths.h"
#include "platform/input/Input.h"
#include "platform/scene/Node.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "services/ClickInFrame.h"
#include "services/PrivacyPolicyController.h"
#include "settings/LoadControl.h"
#include "settings/ORBEKData.h"
#include "settings/ORBEKSittings.h"
#include "tracking/CurrentUserTracker.h"
#include "tracking/TrackingUtils.h"

namespace orbek {
namespace {

using testing::Launch;

constexpr const char* kConsentKey = "acceptedprivacy";
constexpr const char* kButtons = "Menu/CenterMM/Panel/Buttons/";
// The menu's intro lasts 1.5 s; a little more for the frames around it.
constexpr int kIntroFrames = 110;
// The menu's sensor room lies this far ahead of the player (BodySpace in the scene).
constexpr float kRoomDepth = 3.0f;
// How far the person steps back before reaching for a button, how far each frame of the walk
// in goes, and the longest walk.
constexpr float kStepBack = 0.3f;
constexpr float kWalkPerFrame = 0.003f;
constexpr int kWalkFrames = 200;
// Frames of gaze that surely fill the ring (21 physics steps) and finish the glide.
constexpr int kDwellFrames = 90;
// The scene the start button releases.
constexpr const char* kGameScene = "Game";

// The gaze's reticle hangs on the head of the camera rig.
SceneObject& reticle() {
  return CamPlatformManager::getRatatedHead()->node().find("Reticle")->object();
}

// Where the menu's sensor room (BodySpace) puts a world point: turned half round, 3 m on.
glm::vec3 roomPoint(const glm::vec3& world) {
  return {-world.x, world.y, kRoomDepth - world.z};
}

// The right shoulder as the calibration places the tracked skeleton's joint.
glm::vec3 trackedRightShoulder() {
  const bt::Joint& joint =
      CurrentUserTracker::CurrentSkeleton()->GetJoint(bt::JointType::RightShoulder);
  const glm::vec3 room =
      glm::vec3(0.0f, CalibrationInfo::FloorHeight(), 0.0f) +
      CalibrationInfo::SensorOrientation() * (0.001f * TrackingUtils::ToVector3(joint));
  return {-room.x, room.y, kRoomDepth - room.z};  // the same half turn back into the world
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
  EXPECT_TRUE(game.component<Animator>("Menu").isPlaying());
  game.frames(kIntroFrames);
  EXPECT_TRUE(game.object("Menu/CenterMM").activeSelf());
  EXPECT_TRUE(reticle().activeSelf());  // the gaze's ring, phone mode only
  EXPECT_EQ(game.component<Text>("Menu/CenterMM/Panel/Main/Records/ScoreRecord").text(), "0");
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

// The calibrated person points the right arm at the button from a step back and walks into
// it, a few millimetres a frame, until it has been pressed and a little beyond.
TEST_F(SensorMenu, AFingertipPushesTheHeadsetViewButtonAndItRunsOnce) {
  game->frames(210 + kIntroFrames);
  ASSERT_EQ(calibrations, 1);
  ASSERT_TRUE(game->object("Menu/CenterMM").activeInHierarchy());
  const std::string vrButton = std::string(kButtons) + "VR";
  testing::ClickCounter& counter = countClicks(*game, vrButton);
  const bool stereoBefore = ORBEKData::vrMode();

  bt::SimulatedPerson& person = sensor->person();
  person.setPose(bt::SimPose::Standing);
  const glm::vec2 home = person.floorPosition();
  person.setFloorPosition(home + glm::vec2(0.0f, kStepBack));
  game->frames(5);
  person.aimRightArm(roomPoint(game->object(vrButton).node().position()) -
                     roomPoint(trackedRightShoulder()));
  game->frames(5);
  ASSERT_EQ(counter.count, 0) << "pressed before the walk";

  for (int frame = 0; frame < kWalkFrames && counter.count == 0; ++frame) {
    person.setFloorPosition(person.floorPosition() - glm::vec2(0.0f, kWalkPerFrame));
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

  lookAt(game.object(tutorial));
  game.frames(kDwellFrames);
  EXPECT_EQ(counter.count, 1);
  EXPECT_FALSE(game.object("Menu/CenterMM/Panel/Main").activeSelf());
  EXPECT_TRUE(game.object("Menu/Tutorial/Pages/Nav").activeSelf());
  // The pages speak of the phone's way of playing.
  EXPECT_EQ(game.component<Text>("Menu/Tutorial/Pages/Page1/Text").text().rfind("Look at", 0), 0u);

  // Back out of the tutorial, then gaze at the start button: the game held at 0.9 goes on.
  game.component<Paralax_plane>("Menu/Tutorial").ShowMenu();
  game.frames(1);
  lookAt(game.object(std::string(kButtons) + "Start"));
  EXPECT_TRUE(game.framesUntilScene(kGameScene, kDwellFrames));
  EXPECT_FALSE(LoadControl::WaitLoad());
}

}  // namespace
}  // namespace orbek
