#include <gtest/gtest.h>

#include "HudRig.h"
#include "platform/physics/CharacterController.h"
#include "platform/ui/Slider.h"
#include "world/City_Block_Settings.h"
#include "world/WorldMoover.h"

namespace orbek {
namespace {

// The HUD with its two gauges and the police warning, and a world mover of 20-unit blocks
// (a run of 210 units: to the far end of the one block at 10, then ten blocks more) whose
// measured pace each case sets by hand.
class HUDCntrolGaugesTest : public ::testing::Test {
 protected:
  HUDCntrolGaugesTest() {
    SceneObject& player = engine.createObject("Player");
    SceneObject& block = engine.createObject("Block");
    City_Block_Settings& settings = *block.addComponent<City_Block_Settings>();
    settings.LenghtBlock = 20.0f;
    SceneObject& world = engine.createObject("World");
    world.setActive(false);
    mover = world.addComponent<WorldMoover>();
    mover->ChCo = player.addComponent<CharacterController>();
    mover->RealObj = {&settings};
    world.setActive(true);
    mover->setEnabled(false);  // the pace is the test's

    hud = &buildHud(engine);
    hud->ESC_L = engine.createObject("Escape").addComponent<Slider>();
    hud->WANT_L = engine.createObject("Police").addComponent<Slider>();
    hud->PoliceAtttion = engine.createObject("Warning").addComponent<Image>();
    hud->Police_0 = Gradient({{Color::red(), 0.0f}, {Color::blue(), 1.0f}}, {{0.3f, 0.0f}});
    engine.advanceFrame(0.0f);  // the start hooks
  }
  // `n` physics steps, each covering `pace` units forward.
  void ride(float pace, int n) {
    mover->real_val = pace;
    engine.runPhysicsSteps(n);
  }
  Engine engine;
  WorldMoover* mover = nullptr;
  HUDCntrol* hud = nullptr;
};

TEST_F(HUDCntrolGaugesTest, BothGaugesSpanTheWholeRun) {
  EXPECT_FLOAT_EQ(hud->ESC_L->maxValue(), 210.0f);
  EXPECT_FLOAT_EQ(hud->WANT_L->maxValue(), 210.0f);
  EXPECT_FLOAT_EQ(hud->ESC_L->value(), 0.0f);
}

TEST_F(HUDCntrolGaugesTest, ThePoliceGaugeTrailsByAGapThatClosesWithThePolice) {
  struct Case {
    float police, pace;
    int steps;
    float escape, pursuit;
  } cases[] = {
      {0.0f, 1.0f, 20, 20.0f, 6.0f},   // far: 14 behind
      {1.0f, 1.0f, 20, 20.0f, 20.0f},  // caught: together
      {0.5f, 1.0f, 20, 20.0f, 13.0f},
      {0.0f, 1.0f, 10, 10.0f, 0.0f},      // early in the run the police gauge waits at 0
      {0.0f, 100.0f, 5, 210.0f, 196.0f},  // never past the run's length
      {0.0f, -1.0f, 3, 0.0f, 0.0f},       // moving back cannot empty it below 0
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.police << " at " << c.pace << " x " << c.steps);
    hud->ESC_L->setValue(0.0f);
    HUDCntrol::PoliceDist(c.police);
    EXPECT_FLOAT_EQ(HUDCntrol::Police_t, c.police);
    ride(c.pace, c.steps);
    EXPECT_NEAR(hud->ESC_L->value(), c.escape, 1e-3f);
    EXPECT_NEAR(hud->WANT_L->value(), c.pursuit, 1e-3f);
  }
}

TEST_F(HUDCntrolGaugesTest, TheWarningCyclesItsColourAndIsAsOpaqueAsThePoliceAreClose) {
  struct Case {
    float police, tBefore, tAfter;
  } cases[] = {{0.0f, 0.5f, 0.55f}, {0.5f, 0.2f, 0.25f}, {1.0f, 1.0f, 0.0f}, {0.5f, 1.02f, 0.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.police << " from " << c.tBefore);
    HUDCntrol::PoliceDist(c.police);
    hud->t = c.tBefore;
    ride(0.0f, 1);
    EXPECT_NEAR(hud->t, c.tAfter, 1e-6f);
    const Color shown = hud->PoliceAtttion->color();
    const Color cycle = hud->Police_0.evaluate(hud->t);
    EXPECT_FLOAT_EQ(shown.a, c.police);  // the gradient's own alpha is replaced
    EXPECT_FLOAT_EQ(shown.r, cycle.r);
    EXPECT_FLOAT_EQ(shown.b, cycle.b);
  }
}

}  // namespace
}  // namespace orbek
