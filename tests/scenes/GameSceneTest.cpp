// The game's own scene, headless: it loads whole on both headsets, with and without the body
// sensor, and the ride goes on for ten seconds of game time with nothing logged as an error.
// The player's eye cameras draw the first-person arms and the gun, and leave the character
// model (seen from outside) out.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "LaunchFixture.h"
#include "LogCapture.h"
#include "menu/CamPlatformManager.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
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

// Every camera of the rig, the eyes of the split view too while they are off.
std::vector<Camera*> eyeCameras() {
  const CamPlatformManager* manager = CamPlatformManager::localCPM();
  if (manager == nullptr || manager->ActualTransform == nullptr)
    return {};
  return manager->ActualTransform->getComponentsInChildren<Camera>(true);
}

TEST_P(GameScene, ThePlayersEyesSeeTheFirstPersonArmsAndTheGunButNotTheCharacterModel) {
  Launch game(GetParam().tracker, GetParam().platform);
  ASSERT_TRUE(game.load("Game"));
  game.frames(2);
  const std::vector<Camera*> eyes = eyeCameras();
  ASSERT_FALSE(eyes.empty());
  const auto renderersOf = [&game](const std::string& path) {
    return game.object(path).getComponentsInChildren<MeshRenderer>(true);
  };
  const std::vector<MeshRenderer*> model = renderersOf("Player/Man");
  const std::vector<MeshRenderer*> arms = renderersOf("Player/Avatar");
  ASSERT_FALSE(model.empty());
  ASSERT_FALSE(arms.empty());
  for (const Camera* eye : eyes) {
    SCOPED_TRACE(eye->object().path());
    for (const MeshRenderer* part : model)
      EXPECT_EQ(part->layers() & eye->cullingMask(), 0u) << part->object().path();
    for (const MeshRenderer* part : arms)  // the gun hangs in the right hand
      EXPECT_NE(part->layers() & eye->cullingMask(), 0u) << part->object().path();
  }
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
