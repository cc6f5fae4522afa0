// Withdrawing the privacy consent from the shipped menu, by gaze as a phone player does: the
// menu's PRIVACY button asks first; keeping the consent brings the menu's controls back and
// changes nothing stored, withdrawing it stores the withdrawal and returns to the consent
// screen, which asks again as on a first launch.
#include <string>

#include <gtest/gtest.h>

#include "LaunchFixture.h"
#include "calibration/TPoseCalibration.h"
#include "menu/CamPlatformManager.h"
#include "platform/app/Preferences.h"
#include "platform/core/Maths.h"
#include "platform/input/Input.h"
#include "platform/scene/Node.h"
#include "platform/ui/Button.h"
#include "services/ClickInFrame.h"
#include "services/PrivacyPolicyController.h"
#include "tracking/TrackingManager.h"

namespace orbek {
namespace {

using testing::Launch;

constexpr const char* kKey = "acceptedprivacy";
constexpr const char* kButtons = "Menu/CenterMM/Panel/Buttons";
constexpr const char* kRecords = "Menu/CenterMM/Panel/Main";
constexpr const char* kPrivacy = "Menu/CenterMM/Panel/Buttons/Privacy";
constexpr const char* kQuestion = "Menu/CenterMM/Panel/ConsentQuestion";
constexpr const char* kWithdraw = "Menu/CenterMM/Panel/ConsentQuestion/Withdraw";
constexpr const char* kKeep = "Menu/CenterMM/Panel/ConsentQuestion/Keep";
// The menu's intro and the frames around it; frames of gaze that surely fill the ring.
constexpr int kIntroFrames = 110;
constexpr int kDwellFrames = 90;

// The phone menu after a launch with the consent given earlier.
class ConsentInTheMenu : public ::testing::Test {
 protected:
  void SetUp() override {
    Preferences::setInt(kKey, PrivacyPolicyController::kConsentGiven);
    Input::injectSupportsGyroscope(false);  // the test turns the head itself
    ASSERT_TRUE(game.start());
    ASSERT_TRUE(game.framesUntilScene("StartMenu", 8));
    game.frames(1 + kIntroFrames);
    ASSERT_TRUE(game.object(kPrivacy).activeInHierarchy());
    ASSERT_FALSE(game.object(kQuestion).activeSelf());
  }
  // Looks at the control until the dwell ring has run it.
  void gazeAt(const std::string& path) {
    Node& head = CamPlatformManager::getRatatedHead()->node();
    head.setRotation(math::lookRotation(game.object(path).node().position() - head.position()));
    game.frames(kDwellFrames);
  }

  bool clickButton(const std::string& path) {
    return testing::clickInFrame(*game.engine, *game.object(path).getComponent<Button>(),
                                 Launch::kFrame);
  }

  Launch game;
};

TEST_F(ConsentInTheMenu, PrivacyAsksFirstAndKeepingTheConsentChangesNothing) {
  gazeAt(kPrivacy);
  EXPECT_TRUE(game.object(kQuestion).activeInHierarchy());
  EXPECT_FALSE(game.object(kButtons).activeSelf()) << "START is out of reach while it asks";
  EXPECT_FALSE(game.object(kRecords).activeSelf());
  EXPECT_EQ(Preferences::getInt(kKey, -1), PrivacyPolicyController::kConsentGiven);

  gazeAt(kKeep);
  EXPECT_FALSE(game.object(kQuestion).activeSelf());
  EXPECT_TRUE(game.object(kButtons).activeSelf());
  EXPECT_TRUE(game.object(kRecords).activeSelf());
  EXPECT_EQ(Preferences::getInt(kKey, -1), PrivacyPolicyController::kConsentGiven);
  // The gaze left on the answer's place rests on the records, where no button lies.
  game.frames(kDwellFrames);
  EXPECT_TRUE(game.object(kButtons).activeSelf());
  EXPECT_EQ(game.sceneName(), "StartMenu");
}

TEST_F(ConsentInTheMenu, WithdrawingTheConsentStoresItAndReturnsToTheConsentScreen) {
  gazeAt(kPrivacy);
  ASSERT_TRUE(game.object(kQuestion).activeInHierarchy());
  gazeAt(kWithdraw);
  EXPECT_EQ(game.sceneName(), "PrivacyPolicy");
  // Stored on disk, not only in memory: a game ended now asks again at its next launch.
  Preferences::load();
  EXPECT_EQ(Preferences::getInt(kKey, -1), PrivacyPolicyController::kConsentWithdrawn);
  game.frames(60);
  EXPECT_EQ(game.sceneName(), "PrivacyPolicy") << "the consent screen waits for the player";
  EXPECT_TRUE(game.object("Window").activeInHierarchy());

  // Consenting again leads back into the menu, with one of each of the launch's keepers.
  ASSERT_TRUE(clickButton("Window/ConsentLine"));
  ASSERT_TRUE(clickButton("Window/Accept"));
  EXPECT_TRUE(game.framesUntilScene("StartMenu", 8));
  EXPECT_EQ(Preferences::getInt(kKey, -1), PrivacyPolicyController::kConsentGiven);
  EXPECT_EQ(game.engine->findComponents<TrackingManager>().size(), 1u);
  EXPECT_EQ(game.engine->findComponents<TPoseCalibration>().size(), 1u);
  game.frames(1 + kIntroFrames);
  EXPECT_TRUE(game.object(kPrivacy).activeInHierarchy());
}

}  // namespace
}  // namespace orbek
