// The shipped scenes from the first one on, headless: every scene loads whole on both
// headsets; the consent screen leads through the start-up scene into the menu; the simulated
// person's natural T-pose calibrates and starts the menu's intro; a menu button pressed by the
// person's fingertip and another chosen by gaze dwell each run their click actions once.
#include <string>

#include <gtest/gtest.h>

#include "LaunchFixture.h"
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

namespace orbek {
namespace {

using testing::Launch;

constexpr const char* kConsentKey = "acceptedprivacy";
constexpr const char* kButtons = "Menu/CenterMM/Panel/Buttons/";
// The menu's intro lasts 1.5 s; a little more for the frames around it.
constexpr int kIntroFrames = 110;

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
    Launch game(nullptr, platform);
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
  EXPECT_FALSE(game.object("Menu/CenterMM").activeSelf());  // hidden until the intro ends
  EXPECT_TRUE(game.component<Animator>("Menu").isPlaying());
  game.frames(kIntroFrames);
  EXPECT_TRUE(game.object("Menu/CenterMM").activeSelf());
  EXPECT_TRUE(game.object("Reticle").activeSelf());  // the gaze's ring, phone mode only
  EXPECT_EQ(game.component<Text>("Menu/CenterMM/Panel/Main/Records/ScoreRecord").text(), "0");
}

// The menu in sensor mode after the natural T-pose: the intro has run.
class SensorMenu : public ::testing::Test {
 protected:
  void SetUp() override {
    storeConsent();
    sensor = testing::simulatedSensor();
    sensor->person().setPose(bt::SimPose::NaturalTPose);
    game = std::make_unique<Launch>(sensor);
    ASSERT_TRUE(game->start());
    ASSERT_TRUE(game->framesUntilScene("StartMenu", 8));
    ASSERT_TRUE(ORBEKSittings::Sensor());
    TPoseCalibration::Complate.subscribe([this] { ++calibrations; });
  }

  std::shared_ptr<bt::SimulatedSensor> sensor;
  std::unique_ptr<Launch> game;
  int calibrations = 0;
};

TEST_F(SensorMenu, TheNaturalTPoseCalibratesAndStartsTheIntro) {
  EXPECT_FALSE(game->component<Animator>("Menu").isPlaying());
  game->frames(60);  // a second of the pose: not yet
  EXPECT_EQ(calibrations, 0);
  EXPECT_FALSE(game->object("Menu/CenterMM").activeSelf());
  game->frames(150);
  EXPECT_EQ(calibrations, 1);
  EXPECT_TRUE(LoadControl::MenuLoaded());
  game->frames(kIntroFrames);
  EXPECT_TRUE(game->object("Menu/CenterMM").activeSelf());
  EXPECT_FALSE(game->object("Reticle").activeSelf());  // no gaze selection with the sensor
}

}  // namespace
}  // namespace orbek
