/*
 * Drives one HUDMananger cue by hand and checks its phase, the colour it writes to its images and
 * its completion signal. The fixture wires the images, the gradient, the step size and a
 * completion counter before each test. A test then starts the cue with SetActive and moves it on
 * through steps(), which calls UpdateM directly, so no engine frame or physics step is involved.
 * The phase grows by d_t per step, and the cue ends on the first step that reaches or passes one.
 */
#include "hud/HUDMananger.h"

#include <gtest/gtest.h>

#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Image.h"

namespace orbek {
namespace {

// One cue over two images, fading its red channel and alpha in with the phase.
class HUDManangerTest : public ::testing::Test {
 protected:
  HUDManangerTest() {
    first = engine.createObject("First").addComponent<Image>();
    second = engine.createObject("Second").addComponent<Image>();
    first->setEnabled(false);
    second->setEnabled(false);
    cue.image = {first, second};
    cue.KeyColor.setKeys({{Color::black(), 0.0f}, {Color::red(), 1.0f}},
                         {{0.0f, 0.0f}, {1.0f, 1.0f}});
    // A quarter is exact in binary, so three steps leave the phase at 0.75 and the fourth lands on
    // exactly 1.0.
    cue.d_t = 0.25f;
    cue.complate.subscribe([this] { ++completions; });
  }
  void steps(int n) {
    for (int i = 0; i < n; ++i)
      cue.UpdateM();
  }
  Engine engine;
  Image* first = nullptr;
  Image* second = nullptr;
  HUDMananger cue;
  int completions = 0;
};

TEST_F(HUDManangerTest, AnIdleCueDoesNothing) {
  steps(3);
  EXPECT_EQ(cue.Get_T(), 0.0f);
  EXPECT_FALSE(first->enabled());
}

TEST_F(HUDManangerTest, TheColourFollowsThePhaseStepByStep) {
  cue.SetActive();
  EXPECT_TRUE(first->enabled() && second->enabled());
  const float phases[] = {0.25f, 0.5f, 0.75f};
  for (float phase : phases) {
    steps(1);
    EXPECT_FLOAT_EQ(cue.Get_T(), phase);
    EXPECT_FLOAT_EQ(first->color().r, phase);
    EXPECT_FLOAT_EQ(second->color().a, phase);
    EXPECT_TRUE(cue.Active);
  }
  EXPECT_EQ(completions, 0);
}

TEST_F(HUDManangerTest, ACueEndsOnceAtPhaseOneAndHidesItsGraphics) {
  cue.SetActive();
  steps(4);
  EXPECT_FALSE(cue.Active);
  EXPECT_EQ(completions, 1);
  EXPECT_FALSE(first->enabled() || second->enabled());
  // Stepping a finished cue must neither move the phase on nor signal completion again.
  steps(5);
  EXPECT_EQ(completions, 1);
  EXPECT_FLOAT_EQ(cue.Get_T(), 1.0f);
}

TEST_F(HUDManangerTest, ACueThatEndsVisibleKeepsItsLastColour) {
  // With Ends left at its default the last step disables the images; set, it leaves them showing
  // the final colour.
  cue.Ends = true;
  cue.SetActive();
  steps(4);
  EXPECT_EQ(completions, 1);
  EXPECT_TRUE(first->enabled() && second->enabled());
  EXPECT_FLOAT_EQ(first->color().r, 1.0f);
  EXPECT_FLOAT_EQ(first->color().a, 1.0f);
}

TEST_F(HUDManangerTest, ThePhaseIsNotClampedAndTheLastColourIsTakenPastOne) {
  cue.d_t = 0.3f;
  cue.SetActive();
  // The phase runs 0.3, 0.6, 0.9, 1.2: the third step is still short of one, so the fourth ends
  // the cue and the overshoot stays readable.
  steps(4);
  EXPECT_FLOAT_EQ(cue.Get_T(), 1.2f);
  EXPECT_FLOAT_EQ(first->color().r, 1.0f);
  EXPECT_EQ(completions, 1);
}

TEST_F(HUDManangerTest, SetActiveRestartsARunningCueFromTheBeginning) {
  cue.SetActive();
  steps(3);
  cue.SetActive();
  EXPECT_EQ(cue.Get_T(), 0.0f);
  // After the restart three steps reach only 0.75. Had the earlier three still counted, the cue
  // would have completed here.
  steps(3);
  EXPECT_EQ(completions, 0);
  steps(1);
  EXPECT_EQ(completions, 1);
}

TEST_F(HUDManangerTest, SetColorRecoloursOneKeyAndKeepsItsTimeAndTheAlpha) {
  cue.SetColor(Color::blue(), 1);
  ASSERT_EQ(cue.KeyColor.colorKeys().size(), 2u);
  EXPECT_EQ(cue.KeyColor.colorKeys()[1].time, 1.0f);
  EXPECT_EQ(cue.KeyColor.colorKeys()[1].color.b, 1.0f);
  EXPECT_EQ(cue.KeyColor.colorKeys()[0].color.b, 0.0f);
  EXPECT_FLOAT_EQ(cue.KeyColor.evaluate(0.5f).a, 0.5f);
}

}  // namespace
}  // namespace orbek
