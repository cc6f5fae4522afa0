/*
 * Loads the HUD template through the real scene loader and checks its wiring, a short stretch of
 * running behaviour and the refusal of a damaged copy. The fixture registers the component types,
 * points the content directory at the game's data and registers a small scene that holds just the
 * template. Each test loads a scene by name and then reaches the HUD through the static
 * HUDCntrol::localHUD, which is already set when a successful load returns.
 */
#include <gtest/gtest.h>

#include "hud/BattelfealInfoMini.h"
#include "hud/HUDCntrol.h"
#include "hud/HudComponents.h"
#include "platform/audio/AudioComponents.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/RenderComponents.h"
#include "platform/scene/ContentDirectory.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneLoader.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiComponents.h"
#include "settings/SettingsComponents.h"

namespace orbek {
namespace {

// The game's own HUD template, copied into a scene as the game scene copies it.
class HudTemplateTest : public ::testing::Test {
 protected:
  HudTemplateTest() {
    // Scene data names component types as strings, so the types have to be registered before a
    // test loads a scene.
    registerRenderComponents();
    registerUiComponents();
    registerAudioComponents();
    registerSettingsComponents();
    registerHudComponents();
    ContentDirectory::set(ORBEK_CONTENT_DIR);
    SceneLoader::registerSceneText(engine.scenes(), "HudOnly",
                                   R"({"objects": [{"template": "HUD", "name": "HUD"}]})",
                                   "hud-only.json");
  }
  Engine engine;
};

TEST_F(HudTemplateTest, TheTemplateLoadsWithEveryPartOfTheHudWired) {
  // The loader's own error is printed on failure, and the assertion stops the test before the HUD
  // pointer is used.
  ASSERT_TRUE(engine.scenes().loadScene("HudOnly")) << engine.scenes().lastError();
  HUDCntrol* hud = HUDCntrol::localHUD;
  ASSERT_NE(hud, nullptr);
  EXPECT_EQ(hud->Score_L->object().name(), "Score");
  EXPECT_EQ(hud->Left->object().name(), "Message");
  EXPECT_EQ(hud->imaEnergy_L->object().name(), "Bar");
  for (HUDMananger* cue : {&hud->bleuStart, &hud->OnLeft, &hud->OnRight, &hud->FatalEnd,
                           &hud->Final, &hud->MoreText, &hud->Bonuses, &hud->CopterFire}) {
    ASSERT_FALSE(cue->image.empty());
    EXPECT_GE(cue->KeyColor.colorKeys().size(), 2u);  // the bonus kinds recolour key 1
  }
  EXPECT_TRUE(hud->bleuStart.Active);  // nothing else starts the opening fade
  EXPECT_NE(hud->ESC_L, nullptr);
  EXPECT_NE(hud->WANT_L, nullptr);

  // The second score display is looked up only after one frame has run, whereas localHUD was
  // usable straight after the load.
  engine.advanceFrame(1.0f / 50);
  ASSERT_NE(BattelfealInfoMini::localBF, nullptr);
  HUDCntrol::AddScore(500);
  BattelfealInfoMini::AddScore(500);
  // Sixty steps give both score texts time to update and the opening cue time to finish.
  engine.runPhysicsSteps(60);
  EXPECT_EQ(hud->Score_L->text(), "SCORE: 500");
  EXPECT_EQ(BattelfealInfoMini::localBF->ScoreText->text(), "500");
  EXPECT_FALSE(hud->bleuStart.Active);  // faded in
  // The music volume follows the opening cue's phase but is capped at one, because a phase can
  // overshoot: an end at 1.2 must give a volume of 1.
  EXPECT_FLOAT_EQ(hud->MusicGame->volume(),
                  hud->bleuStart.Get_T() > 1.0f ? 1.0f : hud->bleuStart.Get_T());
}

TEST_F(HudTemplateTest, AHudWithoutItsScoreTextIsRefusedWhole) {
  // The override clears a single reference on the HUD component, so the refusal can come only from
  // that missing text.
  SceneLoader::registerSceneText(engine.scenes(), "Broken",
                                 R"({"objects": [{"template": "HUD", "name": "HUD", "overrides": [
          {"object": ".", "component": "HUDCntrol", "fields": {"Score_L": null}}]}]})",
                                 "broken.json");
  EXPECT_FALSE(engine.scenes().loadScene("Broken"));
  // The error has to name the field, so that whoever edits the scene data can find the gap.
  EXPECT_NE(engine.scenes().lastError().find("Score_L"), std::string::npos)
      << engine.scenes().lastError();
  // A refused load must not leave a half-built HUD behind in the static pointer.
  EXPECT_EQ(HUDCntrol::localHUD, nullptr);
}

}  // namespace
}  // namespace orbek
