// The game's own scene, headless: it loads whole on both headsets, with and without the body
// sensor, and the ride goes on for ten seconds of game time with nothing logged as an error.
#include <string>

#include <gtest/gtest.h>

#include "LaunchFixture.h"
#include "LogCapture.h"
#include "world/WorldMoover.h"

namespace orbek {
namespace {

using testing::Launch;
using testing::LogCapture;

// Ten seconds of game time at the launch's frame length.
constexpr int kRideFrames = 600;

struct GameCase {
  const char* tracker;
  HeadsetPlatform platform;
};

class GameScene : public ::testing::TestWithParam<GameCase> {};

TEST_P(GameScene, LoadsAndRidesTenSecondsWithoutErrors) {
  LogCapture log;
  Launch game(GetParam().tracker, GetParam().platform);
  ASSERT_TRUE(game.load("Game"));
  WorldMoover* mover = WorldMoover::localWM;
  ASSERT_NE(mover, nullptr);
  SceneObject& player = *mover->PlayerBase;
  const float startZ = player.node().position().z;
  game.frames(kRideFrames);
  EXPECT_EQ(game.sceneName(), "Game");
  EXPECT_GT(player.node().position().z, startZ) << "the ride moves the player on";
  for (const std::string& line : log.lines())
    EXPECT_NE(line.rfind("error", 0), 0u) << line;
}

INSTANTIATE_TEST_SUITE_P(HeadsetsAndModes, GameScene,
                         ::testing::Values(GameCase{"none", HeadsetPlatform::CardBoard},
                                           GameCase{"sim", HeadsetPlatform::CardBoard},
                                           GameCase{"none", HeadsetPlatform::Oculus},
                                           GameCase{"sim", HeadsetPlatform::Oculus}),
                         [](const ::testing::TestParamInfo<GameCase>& info) {
                           const bool oculus = info.param.platform == HeadsetPlatform::Oculus;
                           return std::string(oculus ? "Oculus_" : "CardBoard_") +
                                  info.param.tracker;
                         });

}  // namespace
}  // namespace orbek
