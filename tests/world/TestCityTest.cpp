#include <algorithm>

#include <gtest/gtest.h>

#include "calibration/CalibrationComponents.h"
#include "calibration/CalibrationFlowComponents.h"
#include "hud/HUDCntrol.h"
#include "hud/HudComponents.h"
#include "menu/MenuComponents.h"
#include "platform/animation/AnimationComponents.h"
#include "platform/audio/AudioComponents.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/PhysicsComponents.h"
#include "platform/render/RenderComponents.h"
#include "platform/scene/ContentDirectory.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneLoader.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Templates.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiComponents.h"
#include "player/PlayerComponents.h"
#include "services/ServicesComponents.h"
#include "settings/SettingsComponents.h"
#include "tracking/TrackingComponents.h"
#include "world/City_Block_Settings.h"
#include "world/FinalComplate.h"
#include "world/WorldComponents.h"
#include "world/WorldMoover.h"

namespace orbek {
namespace {

// Adds up the pace the world mover measured, after the mover's own physics step.
class PaceProbe : public Component {
 public:
  const char* typeName() const override { return "PaceProbe"; }
  void onPhysicsStep() override { covered += WorldMoover::RealVal(); }
  float covered = 0.0f;
};

// The shipped test city, loaded from content/ as the game loads it, with the cardboard build's
// settings asset.
class TestCityTest : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 50.0f;
  TestCityTest() {
    registerRenderComponents();
    registerUiComponents();
    registerPhysicsComponents();
    registerAudioComponents();
    registerAnimationComponents();
    registerTrackingComponents();
    registerSettingsComponents();
    registerCalibrationFlowComponents();
    registerMenuComponents();
    registerCalibrationComponents();
    registerPlayerComponents();
    registerHudComponents();
    registerWorldComponents();
    registerServicesComponents();  // the camera rig's screenshot aid and frame-rate read-out
    ContentDirectory::set(ORBEK_CONTENT_DIR);
    Templates::add("BuildSettings", Templates::file("CardBoardSettings"));
    SceneLoader::registerScene(engine.scenes(), "TestCity");
  }
  Engine engine;
};

TEST_F(TestCityTest, ARideFromTheFloorSpeedReachesTheFinalBlockWithThePoolsIntact) {
  ASSERT_TRUE(engine.scenes().loadScene("TestCity")) << engine.scenes().lastError();
  WorldMoover* mover = WorldMoover::localWM;
  ASSERT_NE(mover, nullptr);
  PaceProbe& probe = *mover->object().addComponent<PaceProbe>();
  SceneObject& player = *mover->PlayerBase;
  ASSERT_EQ(player.tag(), "Player");
  const float startZ = player.node().position().z;
  engine.advanceFrame(kFrame);  // start hooks
  const size_t objects = engine.objectCount();
  // Each placement puts a block one length past the farthest one; the final block comes last.
  const float length = mover->RealObj.back()->LenghtBlock;
  const float finalZ = mover->RealObj.back()->node().position().z +
                       length * static_cast<float>(mover->WorldStepCount + 1);
  for (int i = 0; i < 5000 && player.node().position().z < finalZ - length * 0.5f; ++i) {
    engine.advanceFrame(kFrame);
    // Speed bonuses taken on the way raise the pace for a while; it never falls below the floor.
    EXPECT_GE(mover->needVal, mover->minVal - 1e-6f);
  }
  engine.runPhysicsSteps(1);  // the last frame's movement measured too

  EXPECT_EQ(mover->WorldCount, mover->WorldStepCount + 1);
  EXPECT_EQ(mover->RealObj.back(), mover->finalWourldObj);
  EXPECT_NEAR(mover->finalWourldObj->node().position().z, finalZ, 1e-3f);
  EXPECT_TRUE(mover->finalWourldObj->object().activeInHierarchy());
  EXPECT_EQ(engine.objectCount(), objects) << "pooled objects are only moved and switched";

  const float travelled = player.node().position().z - startZ;
  EXPECT_GT(travelled, finalZ - length * 0.5f - startZ);
  EXPECT_NEAR(probe.covered, travelled, 1e-2f);
  // The gauge spans the run from the start to the final block's finish line, where it is full.
  const FinalComplate* finish =
      mover->finalWourldObj->object().getComponentInChildren<FinalComplate>(true);
  ASSERT_NE(finish, nullptr);
  const float runLength = finish->node().position().z - startZ;
  EXPECT_NEAR(HUDCntrol::localHUD->ESC_L->maxValue(), runLength, 1e-3f);
  EXPECT_NEAR(HUDCntrol::localHUD->ESC_L->value(), std::min(travelled, runLength), 1e-2f);
}

}  // namespace
}  // namespace orbek
