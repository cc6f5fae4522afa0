// What the player sees and hears of the shipped ride, headless at the shipped values: one music
// source, silent until the opening fade; the police car following the player sideways; the two
// helicopter slots taking turns; wreckage passing through bonuses; the escape gauge full at the
// finish line; the screenshot key writing into the data folder.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Autopilot.h"
#include "LaunchFixture.h"
#include "hud/HUDCntrol.h"
#include "platform/app/Application.h"
#include "platform/app/Preferences.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Random.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/LensFlare.h"
#include "platform/scene/Node.h"
#include "platform/ui/Slider.h"
#include "services/PrivacyPolicyController.h"
#include "settings/ORBEKData.h"
#include "world/FinalComplate.h"
#include "world/PoliceBack.h"
#include "world/PoliceObjectSpaun.h"
#include "world/WorldMoover.h"

namespace orbek {
namespace {

using testing::Launch;

std::vector<AudioSource*> musicSources(const Engine& engine) {
  std::vector<AudioSource*> music;
  for (AudioSource* source : engine.findComponents<AudioSource>())
    if (source->clip() && source->clip()->name() == "GameMusic")
      music.push_back(source);
  return music;
}

TEST(GameRideLook, OneMusicSourceSilentUntilTheOpeningFadeBringsItUp) {
  Launch game;
  ASSERT_TRUE(game.load("Game"));
  game.frames(1);
  const std::vector<AudioSource*> music = musicSources(*game.engine);
  ASSERT_EQ(music.size(), 1u) << "the music plays once";
  EXPECT_EQ(&music.front()->object(), &HUDCntrol::localHUD->MusicGame->object());
  EXPECT_LT(music.front()->volume(), 0.05f) << "silent at the start";
  game.frames(180);  // the opening fade has run
  EXPECT_GT(music.front()->volume(), 0.9f);
}

TEST(GameRideLook, ThePoliceCarFollowsThePlayerSideways) {
  Launch game;
  ASSERT_TRUE(game.load("Game"));
  game.frames(1);
  PoliceBack& police = *PoliceBack::localPolice;
  const Node& car = police.PoliceMan->node();
  const Node& player = WorldMoover::localWM->PlayerBase->node();
  struct Lean {
    float steer;
    int frames;
  };
  // A second's lean to the right, then two to the left: the player ends up left of the middle.
  for (const Lean& lean : {Lean{1.0f, 60}, Lean{-1.0f, 120}}) {
    SCOPED_TRACE(lean.steer);
    for (int i = 0; i < lean.frames; ++i) {
      WorldMoover::ToMower = glm::vec3(lean.steer, 0.0f, 0.0f);
      game.frames(1);
    }
    WorldMoover::ToMower = glm::vec3(0.0f);
    const float playerX = player.position().x;
    EXPECT_GT(playerX * lean.steer, 1.0f) << "the lean moved the player";
    EXPECT_NEAR(police.needPolice.x, playerX, 0.2f);
    EXPECT_NEAR(car.position().x, playerX, 0.5f) << "the car drives behind the player";
  }
}

// The light bar's two lights take turns: one red while the other is blue, swapping within
// half a second.
TEST(GameRideLook, ThePoliceCarsLightsFlashRedAndBlueInTurn) {
  Launch game;
  ASSERT_TRUE(game.load("Game"));
  const LensFlare& red = game.component<LensFlare>("Police/PoliceCar/LightBar/Red");
  const LensFlare& blue = game.component<LensFlare>("Police/PoliceCar/LightBar/Blue");
  const auto isRed = [](const Color& c) { return c.r > 0.8f && c.b < 0.3f; };
  const auto isBlue = [](const Color& c) { return c.b > 0.8f && c.r < 0.3f; };
  int redFirst = 0;
  int blueFirst = 0;
  for (int frame = 0; frame < 30; ++frame) {  // half a second
    game.frames(1);
    if (isRed(red.color()) && isBlue(blue.color()))
      ++redFirst;
    else if (isBlue(red.color()) && isRed(blue.color()))
      ++blueFirst;
  }
  EXPECT_GT(redFirst, 0);
  EXPECT_GT(blueFirst, 0);
}

TEST(GameRideLook, TheTwoHelicopterSlotsSpawnOnDifferentFrames) {
  Launch game;
  ASSERT_TRUE(game.load("Game"));
  PoliceObjectSpaun& first = game.component<PoliceObjectSpaun>("Police/Slot0");
  PoliceObjectSpaun& second = game.component<PoliceObjectSpaun>("Police/Slot1");
  int firstFrame = -1;
  int secondFrame = -1;
  for (int frame = 0; frame < 600 && (firstFrame < 0 || secondFrame < 0); ++frame) {
    game.frames(1);
    if (firstFrame < 0 && first.Live)
      firstFrame = frame;
    if (secondFrame < 0 && second.Live)
      secondFrame = frame;
  }
  ASSERT_GE(firstFrame, 0);
  ASSERT_GE(secondFrame, 0);
  // Two seconds and more apart: their shots come one after the other.
  EXPECT_GE(std::abs(secondFrame - firstFrame), 120);
}

// A piece of a shot-down helicopter falling through a bonus leaves it where it hovers, uncounted;
// the same piece on the default layer would take it.
TEST(GameRideLook, HelicopterWreckageNeverTakesABonus) {
  for (const bool wreckageLayer : {true, false}) {
    SCOPED_TRACE(wreckageLayer ? "wreckage" : "default layer");
    Launch game;
    ASSERT_TRUE(game.load("Game"));
    game.frames(2);
    SceneObject& bonus = game.object("Bonus1");
    bonus.node().setPosition({0.0f, 1.2f, 30.0f});
    bonus.setActive(true);
    SceneObject& piece = game.object("Police/Slot0/Hopter/Boby/Cabin");
    if (!wreckageLayer)
      piece.setLayer(0);
    piece.getComponent<BoxCollider>()->setEnabled(true);
    piece.getComponent<Rigidbody>()->setKinematic(false);
    piece.node().setPosition({0.0f, 3.0f, 30.0f});
    const int32_t used = ORBEKData::Used_bonus;
    for (int i = 0; i < 30; ++i) {  // the piece falls through the bonus onto the road
      piece.node().setPosition({0.0f, 3.0f - 0.1f * static_cast<float>(i), 30.0f});
      game.frames(1);
    }
    EXPECT_EQ(ORBEKData::Used_bonus - used, wreckageLayer ? 0 : 1);
    EXPECT_EQ(bonus.activeSelf(), wreckageLayer);
  }
}

TEST(GameRideLook, EndWritesAScreenshotIntoTheDataFolder) {
  const std::filesystem::path folder =
      std::filesystem::path(::testing::TempDir()) / "orbek-ride-look-shots";
  std::filesystem::remove_all(folder);
  Application::setDataFolder(folder);
  Launch game;
  ASSERT_TRUE(game.load("Game"));
  game.frames(2);
  Input::injectKey(KeyCode::End, true);
  game.frames(1);
  Input::injectKey(KeyCode::End, false);
  game.frames(1);
  std::vector<std::filesystem::path> shots;
  if (std::filesystem::is_directory(folder / "ScreenShots"))
    for (const auto& entry : std::filesystem::directory_iterator(folder / "ScreenShots"))
      shots.push_back(entry.path());
  ASSERT_EQ(shots.size(), 1u) << "one press, one picture";
  EXPECT_EQ(shots.front().filename().string().rfind("screen_2560x1440_", 0), 0u) << shots.front();
  EXPECT_GT(std::filesystem::file_size(shots.front()), 0u);
}

// The whole run as the autopilot plays it on a cardboard holder: the escape gauge fills as the
// player crosses the finish line, not seconds before.
TEST(GameRideLook, TheEscapeGaugeIsFullJustAsThePlayerCrossesTheFinishLine) {
  const std::filesystem::path folder =
      std::filesystem::path(::testing::TempDir()) / "orbek-ride-look-finish";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  Application::setDataFolder(folder);
  Preferences::load();
  Preferences::setInt("acceptedprivacy", PrivacyPolicyController::kConsentGiven);
  Random::setSeed(1);
  Launch game;
  Autopilot pilot(*game.engine, game.sensor(), {});
  ASSERT_TRUE(game.start());
  int fullAt = -1;
  int frame = 0;
  for (; frame < 8000 && pilot.outcome() == Autopilot::Outcome::None; ++frame) {
    pilot.beforeFrame(Launch::kFrame);
    game.engine->advanceFrame(Launch::kFrame);
    pilot.afterFrame();
    const HUDCntrol* hud = HUDCntrol::localHUD;
    if (fullAt < 0 && hud != nullptr && hud->ESC_L->maxValue() > 0.0f &&
        hud->ESC_L->value() >= hud->ESC_L->maxValue())
      fullAt = frame;
  }
  ASSERT_EQ(pilot.outcome(), Autopilot::Outcome::Escaped);
  const Slider& escape = *HUDCntrol::localHUD->ESC_L;
  EXPECT_NEAR(escape.value(), escape.maxValue(), 1.5f) << "about full at the line";
  if (fullAt >= 0) {  // full at most a fifth of a second before the line
    EXPECT_LE(frame - fullAt, 12) << "full " << frame - fullAt << " frames before the finish";
  }
}

}  // namespace
}  // namespace orbek
