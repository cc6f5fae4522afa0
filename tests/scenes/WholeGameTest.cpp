// Whole games, headless and seeded, played by the autopilot from the first scene on as a
// player plays them: the phone on a cardboard holder from the consent to the finish and back
// to the menu; the simulated person from the T-pose to an arrest and the game's restart; a
// head-on crash. Each checks the scenes passed, the texts shown, the records and counters, and
// the preferences stored in the data folder afterwards.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "Autopilot.h"
#include "LaunchFixture.h"
#include "hud/HUDCntrol.h"
#include "platform/app/Application.h"
#include "platform/app/Preferences.h"
#include "platform/core/Random.h"
#include "platform/input/Input.h"
#include "platform/ui/Text.h"
#include "settings/LoadControl.h"
#include "settings/ORBEKData.h"
#include "settings/ORBEKSittings.h"

namespace orbek {
namespace {

using testing::Launch;
using Outcome = Autopilot::Outcome;

constexpr const char* kConsentKey = "acceptedprivacy";
constexpr const char* kMenuRecord = "Menu/CenterMM/Panel/Main/Records/ScoreRecord";
// A whole run to the finish takes about a minute of game time; a little over two is the limit.
constexpr int kRunFrames = 8000;
// Frames the menu takes to show itself again after the finish (its intro is skipped).
constexpr int kBackToMenuFrames = 600;
// Frames of a ride before the player presses Back (five seconds).
constexpr int kRideFrames = 300;
// Frames the menu is left alone to show it waits for the player (ten seconds).
constexpr int kMenuWaitFrames = 600;

// A game launched with its own data folder, played by the autopilot.
class WholeGame : public ::testing::Test {
 protected:
  void SetUp() override {
    // Of this process too: the dev and release builds' runs of a test may overlap.
    folder = std::filesystem::path(::testing::TempDir()) /
             ("orbek-whole-game-" +
              std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
              std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    Application::setDataFolder(folder);
    Preferences::load();
    Random::setSeed(1);
  }
  void TearDown() override {
    pilot.reset();
    game.reset();
    std::filesystem::remove_all(folder);
  }

  void launch(const std::string& tracker, Autopilot::Style style = {},
              HeadsetPlatform platform = HeadsetPlatform::CardBoard) {
    game = std::make_unique<Launch>(tracker, platform);
    pilot = std::make_unique<Autopilot>(*game->engine, game->sensor(), style);
    ASSERT_TRUE(game->start());
  }

  // Frames until the autopilot sees a run end, at most `limit`.
  int playUntilTheEnd(int limit) {
    int frames = 0;
    while (pilot->outcome() == Outcome::None && frames < limit) {
      frame();
      ++frames;
    }
    return frames;
  }
  // Frames until the scene has been loaded `times` times in all, at most `limit`.
  bool playUntilLoaded(const std::string& scene, int times, int limit) {
    for (int i = 0; i < limit && loads(scene) < times; ++i)
      frame();
    return loads(scene) >= times;
  }
  void frame() {
    pilot->beforeFrame(Launch::kFrame);
    game->engine->advanceFrame(Launch::kFrame);
    pilot->afterFrame();
  }
  int loads(const std::string& scene) const {
    return static_cast<int>(std::count(pilot->scenes().begin(), pilot->scenes().end(), scene));
  }
  std::string hudText() const { return HUDCntrol::localHUD->Left->text(); }

  // The preferences as the data folder holds them on disk.
  nlohmann::json stored() const {
    std::ifstream in(folder / Preferences::kFileName);
    return nlohmann::json::parse(in, nullptr, false);
  }

  std::filesystem::path folder;
  std::unique_ptr<Launch> game;
  std::unique_ptr<Autopilot> pilot;
};

// The phone's gyroscope turns the gaze: it ticks the consent, accepts it, fills the start
// button's ring, and in the game shoots what it looks at while leaning its way to the finish.
TEST_F(WholeGame, PhoneCardboardFromTheConsentThroughARunToTheFinishAndBackToTheMenu) {
  launch("none");
  playUntilTheEnd(kRunFrames);
  ASSERT_EQ(pilot->outcome(), Outcome::Escaped);
  // As the finish kept them: a grenade still in flight may add to them after it.
  const int32_t copters = ORBEKData::Crash_Copter;
  const int32_t bonuses = ORBEKData::Used_bonus;
  const int32_t score = pilot->score();
  EXPECT_GT(score, 0) << "nothing was shot on the way";
  EXPECT_EQ(hudText(), "ESCAPED\nYOUR SCORE: " + std::to_string(score));
  EXPECT_EQ(HUDCntrol::localHUD->Score_L->text(), "SCORE: " + std::to_string(score));
  EXPECT_EQ(ORBEKData::RecordScore(), score);  // up from the first launch's 0
  EXPECT_EQ(ORBEKData::Final_Game, 1);
  EXPECT_EQ(ORBEKData::Fatal_Game, 0);

  ASSERT_TRUE(playUntilLoaded(Autopilot::kMenuScene, 2, kBackToMenuFrames));
  game->frames(2);  // the menu's start: it shows the records
  EXPECT_EQ(game->component<Text>(kMenuRecord).text(), std::to_string(score));
  // Left alone, the menu stays the menu: the next ride waits for START.
  game->frames(kMenuWaitFrames);
  EXPECT_EQ(game->sceneName(), Autopilot::kMenuScene);
  EXPECT_EQ(pilot->scenes(),
            (std::vector<std::string>{"PrivacyPolicy", "Awake", "StartMenu", "Game", "StartMenu"}));
  EXPECT_TRUE(playUntilLoaded(Autopilot::kGameScene, 2, kBackToMenuFrames)) << "START did nothing";

  const nlohmann::json kept = stored();
  ASSERT_TRUE(kept.is_object()) << "no preferences in " << folder;
  EXPECT_EQ(kept.value(kConsentKey, 0), 1);
  EXPECT_EQ(kept.value("MyScoreRecord", 0), score);
  EXPECT_EQ(kept.value("Final_Game", 0), 1);
  EXPECT_EQ(kept.value("Fatal_Game", -1), 0);
  EXPECT_EQ(kept.value("Crash_Copter", -1), copters);
  EXPECT_EQ(kept.value("Used_bonus", -1), bonuses);
  EXPECT_EQ(kept.value("VRMode", 1), 1);  // the headset view stays on
}

// The consent given in an earlier run: straight to the menu, where the simulated person's
// T-pose calibrates and a fingertip presses start. Riding on without dodging or shooting and
// leaning into line with the barrier, the player crashes into it, and the game starts again
// by itself.
TEST_F(WholeGame, SensorPersonFromTheTPoseToACrashAndTheGameStartsAgain) {
  Preferences::setInt(kConsentKey, 1);
  Preferences::setInt("MyScoreRecord", 700);
  Preferences::save();
  launch("sim", {.aims = false, .dodges = false, .rams = true});
  playUntilTheEnd(kRunFrames);
  ASSERT_EQ(pilot->outcome(), Outcome::Crashed);
  EXPECT_TRUE(ORBEKSittings::Sensor());
  EXPECT_TRUE(LoadControl::MenuLoaded()) << "the calibration's intro never ran";
  EXPECT_EQ(hudText(), "CRASHED");
  EXPECT_EQ(ORBEKData::Fatal_Game, 1);
  EXPECT_EQ(ORBEKData::Final_Game, 0);
  EXPECT_EQ(ORBEKData::RecordScore(), 700);  // kept from the earlier run; a lost run adds none

  // The restart needs nobody's go: the held load of the first entry is over.
  ASSERT_TRUE(playUntilLoaded(Autopilot::kGameScene, 2, kBackToMenuFrames));
  EXPECT_FALSE(LoadControl::WaitLoad());
  EXPECT_EQ(pilot->scenes(),
            (std::vector<std::string>{"PrivacyPolicy", "Awake", "StartMenu", "Game", "Game"}));
  game->frames(2);
  EXPECT_EQ(HUDCntrol::localHUD->Score_L->text(), "SCORE: 0") << "a fresh run";

  const nlohmann::json kept = stored();
  ASSERT_TRUE(kept.is_object());
  EXPECT_EQ(kept.value(kConsentKey, 0), 1);
  EXPECT_EQ(kept.value("Fatal_Game", 0), 1);
  EXPECT_EQ(kept.value("Final_Game", -1), 0);
  EXPECT_EQ(kept.value("MyScoreRecord", 0), 700);
}

// Leaning into line with the barrier on the pavement and riding into it head on.
TEST_F(WholeGame, RidingIntoAStreetObjectHeadOnCrashesAndTheGameStartsAgain) {
  Preferences::setInt(kConsentKey, 1);
  Preferences::save();
  launch("none", {.aims = false, .dodges = false, .rams = true});
  playUntilTheEnd(kRunFrames);
  ASSERT_EQ(pilot->outcome(), Outcome::Crashed);
  EXPECT_EQ(hudText(), "CRASHED");
  EXPECT_EQ(ORBEKData::Fatal_Game, 1);
  EXPECT_EQ(ORBEKData::RecordScore(), 0);
  ASSERT_TRUE(playUntilLoaded(Autopilot::kGameScene, 2, kBackToMenuFrames));
  EXPECT_EQ(pilot->scenes(),
            (std::vector<std::string>{"PrivacyPolicy", "Awake", "StartMenu", "Game", "Game"}));
  EXPECT_EQ(stored().value("Fatal_Game", 0), 1);
}

// One press of Back as the desktop gives it (the Escape key, which is also the headset's Back
// button) in a ride entered from the menu by gaze: the menu comes, and its own Back (quit) does
// not see the same press; the menu then waits for the player.
class WholeGameBackOnce : public WholeGame, public ::testing::WithParamInterface<HeadsetPlatform> {
 protected:
  void pressBack(bool down) {
    Input::injectKey(KeyCode::Escape, down);
    Input::injectHeadsetButton(HeadsetButton::Back, down);
  }
};

TEST_P(WholeGameBackOnce, InARideEnteredFromTheMenuLandsInTheMenuWhichStays) {
  Preferences::setInt(kConsentKey, 1);
  Preferences::save();
  launch("none", {}, GetParam());
  ASSERT_TRUE(playUntilLoaded(Autopilot::kGameScene, 1, kBackToMenuFrames));
  for (int i = 0; i < kRideFrames; ++i)
    frame();
  ASSERT_EQ(game->sceneName(), Autopilot::kGameScene);
  pressBack(true);
  game->frames(1);
  pressBack(false);
  EXPECT_TRUE(game->framesUntilScene(Autopilot::kMenuScene, 3));
  game->frames(kMenuWaitFrames);
  EXPECT_FALSE(Application::quitRequested());
  EXPECT_EQ(game->sceneName(), Autopilot::kMenuScene);
  EXPECT_EQ(pilot->scenes(),
            (std::vector<std::string>{"PrivacyPolicy", "Awake", "StartMenu", "Game", "StartMenu"}));
}

INSTANTIATE_TEST_SUITE_P(BothHeadsets, WholeGameBackOnce,
                         ::testing::Values(HeadsetPlatform::CardBoard, HeadsetPlatform::Oculus));

// Entered straight into the ride (as `--scene Game` does), no menu gave the first load its
// go: the ride itself does, so the crash's restart comes by itself as after the menu.
TEST_F(WholeGame, ARideEnteredWithoutTheMenuStartsAgainAfterACrash) {
  game = std::make_unique<Launch>("none");
  pilot = std::make_unique<Autopilot>(
      *game->engine, nullptr, Autopilot::Style{.aims = false, .dodges = false, .rams = true});
  ASSERT_TRUE(game->load(Autopilot::kGameScene));
  playUntilTheEnd(kRunFrames);
  ASSERT_EQ(pilot->outcome(), Outcome::Crashed);
  ASSERT_TRUE(playUntilLoaded(Autopilot::kGameScene, 2, kBackToMenuFrames));
  EXPECT_EQ(pilot->scenes(), (std::vector<std::string>{"Game", "Game"}));
}

// Runs one after another as a player plays them: a crash into the barrier, whose restarted ride the
// player leaves by Back; the menu, left alone for ten seconds, is still the menu; START by the
// fingertip; the second run, played to win, left by Back 20 s into the ride, lands in the menu
// again, and the game is still running.
TEST_F(WholeGame, TwoRunsOneAfterTheOtherComeBackToAMenuThatWaits) {
  Preferences::setInt(kConsentKey, 1);
  Preferences::save();
  launch("sim", {.aims = false, .dodges = false, .rams = true});
  pilot->playRuns(2);
  std::vector<std::string> report;
  for (int i = 0; i < 3 * kRunFrames && !pilot->finishedRuns(); ++i) {
    frame();
    for (std::string& line : pilot->takeReport())
      report.push_back(std::move(line));
    if (!report.empty())
      pilot->setStyle({});
  }
  ASSERT_TRUE(pilot->finishedRuns());
  EXPECT_FALSE(Application::quitRequested());
  EXPECT_EQ(pilot->scenes(),
            (std::vector<std::string>{"PrivacyPolicy", "Awake", "StartMenu", "Game", "Game",
                                      "StartMenu", "Game", "StartMenu"}));
  // Each run's summary: outcome, counters, tally, steps, calibration; the wait between them.
  constexpr size_t kSummaryLines = 5;
  ASSERT_EQ(report.size(), 2 * kSummaryLines + 1) << ::testing::PrintToString(report);
  EXPECT_EQ(report[0].rfind("outcome: crashed, score ", 0), 0u) << report[0];
  EXPECT_EQ(report[kSummaryLines], "in StartMenu after 10 s without input");
  EXPECT_EQ(report[kSummaryLines + 1].rfind("outcome: back to the menu, score ", 0), 0u)
      << report[kSummaryLines + 1];
  EXPECT_EQ(ORBEKData::Fatal_Game, 1);
  EXPECT_EQ(ORBEKData::Final_Game, 0);
}

// The phone's Back key (Escape on the desktop) leaves the ride for the menu.
TEST(WholeGameBack, TheBackKeyInTheGameReturnsToTheMenu) {
  Launch game;
  ASSERT_TRUE(game.load(Autopilot::kGameScene));
  game.frames(30);
  Input::injectKey(KeyCode::Escape, true);
  game.frames(1);
  Input::injectKey(KeyCode::Escape, false);
  EXPECT_TRUE(game.framesUntilScene(Autopilot::kMenuScene, 5));
}

}  // namespace
}  // namespace orbek
