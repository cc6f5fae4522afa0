#include "menu/VR_ScalerButton.h"

#include <gtest/gtest.h>

#include "platform/app/Preferences.h"
#include "platform/scene/Engine.h"
#include "platform/ui/UIRect.h"
#include "settings/ORBEKData.h"

namespace orbek {
namespace {

// A button and its background that grow from 100 to 120 wide while hovered.
class VR_ScalerButtonTest : public ::testing::Test {
 protected:
  VR_ScalerButtonTest() {
    SceneObject& object = engine.createObject("Button");
    base = object.addComponent<UIRect>();
    base->setSize({100, 50});
    background = engine.createObject("Background").addComponent<UIRect>();
    background->setSize({100, 50});
    caption = &engine.createObject("Caption");
    caption->setActive(false);
    scaler = object.addComponent<VR_ScalerButton>();
    scaler->BaseButton = base;
    scaler->Background = background;
    scaler->MaxSizeBase = scaler->MaxSizeBack = {120, 60};
    scaler->MinSizeBase = scaler->MinSizeBack = {100, 50};
    scaler->Text = caption;
  }
  Engine engine;
  UIRect* base = nullptr;
  UIRect* background = nullptr;
  SceneObject* caption = nullptr;
  VR_ScalerButton* scaler = nullptr;
};

TEST_F(VR_ScalerButtonTest, GrowsWhileHoveredShowingTheCaptionAndShrinksAfterwards) {
  scaler->StartHover();
  EXPECT_TRUE(caption->activeSelf());
  int frames = 0;
  while (scaler->animationWork && frames < 1000) {
    engine.advanceFrame(0.05f);  // a tenth of the way per frame at the default rate
    ++frames;
  }
  EXPECT_LT(frames, 1000);
  EXPECT_GT(base->width() + 0.5f, 120.0f);  // ends within half a unit of the target
  EXPECT_GT(background->width(), 119.0f);
  const float grown = base->width();
  engine.advanceFrame(0.05f);
  EXPECT_EQ(base->width(), grown);  // the animation has ended

  scaler->StartLeave();
  EXPECT_FALSE(caption->activeSelf());
  for (int i = 0; i < 1000 && scaler->animationWork; ++i)
    engine.advanceFrame(0.05f);
  EXPECT_LT(base->width() - 0.5f, 100.0f);
}

TEST_F(VR_ScalerButtonTest, ATimedHoverEndsAfterItsLifeAndANewHoverRestartsIt) {
  scaler->TimeLife = true;
  scaler->timeLife = 4;
  scaler->StartHover();
  engine.runPhysicsSteps(150);
  scaler->StartHover();  // restarts the count
  engine.runPhysicsSteps(200);
  EXPECT_TRUE(scaler->work);
  EXPECT_TRUE(scaler->scaleShow);
  engine.runPhysicsSteps(1);  // the 201st step after the restart sees 200 counted
  EXPECT_FALSE(scaler->work);
  EXPECT_FALSE(scaler->scaleShow);
  EXPECT_FALSE(caption->activeSelf());
}

TEST_F(VR_ScalerButtonTest, TheStereoSwitchFlipsTheStoredChoiceEachTime) {
  ORBEKData::vrMode(true);
  scaler->Set_On_Off_VR();
  EXPECT_FALSE(ORBEKData::vrMode());
  Preferences::load();  // stored at once
  EXPECT_EQ(Preferences::getInt("VRMode", 1), 0);
  scaler->Set_On_Off_VR();
  EXPECT_TRUE(ORBEKData::vrMode());
}

}  // namespace
}  // namespace orbek
