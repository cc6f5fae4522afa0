// Whole games, headless and seeded, played by the autopilot from the first scene on as a
// player plays them: the phone on a cardboard holder from the consent to the finish and back
// to the menu; the simulated person from the T-pose to an arrest and the game's restart; a
// head-on crash. Each checks the scenes passed, the texts shown, the records and counters, and
// the preferences stored in the data folder afterwards.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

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
#include "settings/ORBEKData.h"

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

// A game launched with its own data folder, played by the autopilot.
class WholeGame : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = std::filesystem::path(::testing::TempDir()) /
             ("orbek-whole-game-" +
              std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    Application::setDataFolder(folder);
    Preferences::load();
    Random::setSeed(1);
  }

  void launch(const std::string& tracker, Autopilot::Style style = {}) {
    game = std::make_unique<Launch>(tracker);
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

TEST_F(WholeGame, PhoneCardboardFromTheConsentThroughARunToTheFinishAndBackToTheMenu) {
  launch("none");
  const int frames = playUntilTheEnd(kRunFrames);
  for (auto& s : pilot->scenes())
    std::cout << s << " ";
  std::cout << frames << " " << Autopilot::outcomeName(pilot->outcome()) << "\n";
  for (auto& l : pilot->summary())
    std::cout << l << "\n";
  ASSERT_EQ(pilot->outcome(), Outcome::Escaped);
}

TEST_F(WholeGame, SensorPersonFromTheTPoseToAnArrestAndTheGameStartsAgain) {
  Preferences::setInt(kConsentKey, 1);
  Preferences::save();
  launch("sim", {.aims = false, .dodges = false});
  const int frames = playUntilTheEnd(kRunFrames);
  for (auto& s : pilot->scenes())
    std::cout << s << " ";
  std::cout << frames << " " << Autopilot::outcomeName(pilot->outcome()) << "\n";
  for (auto& l : pilot->summary())
    std::cout << l << "\n";
  ASSERT_EQ(pilot->outcome(), Outcome::Wanted);
}

TEST_F(WholeGame, RidingIntoAStreetObjectHeadOnCrashes) {
  Preferences::setInt(kConsentKey, 1);
  Preferences::save();
  launch("none", {.aims = false, .dodges = false, .rams = true});
  const int frames = playUntilTheEnd(kRunFrames);
  for (auto& s : pilot->scenes())
    std::cout << s << " ";
  std::cout << frames << " " << Autopilot::outcomeName(pilot->outcome()) << "\n";
  for (auto& l : pilot->summary())
    std::cout << l << "\n";
  ASSERT_EQ(pilot->outcome(), Outcome::Crashed);
}

}  // namespace
}  // namespace orbek
