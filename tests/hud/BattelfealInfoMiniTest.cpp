/*
 * Tests the score pop-up, which counts up by 100 a step, fades in over twenty steps and leaves
 * after a quiet spell. Points enter through the static AddScore, which reaches the fixture's
 * pop-up through localBF, set by its start hook. Time moves only through runPhysicsSteps, so the
 * expectations are exact step counts.
 */
#include "hud/BattelfealInfoMini.h"

#include <gtest/gtest.h>

#include "platform/scene/Engine.h"
#include "platform/scene/Node.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace orbek {
namespace {

// The pop-up with its number and icon; both gradients fade the alpha in with the phase.
class BattelfealInfoMiniTest : public ::testing::Test {
 protected:
  BattelfealInfoMiniTest() {
    SceneObject& root = engine.createObject("Popup");
    // The root stays inactive until the texts, icon and gradients are wired, so the pop-up starts
    // complete.
    root.setActive(false);
    popup = root.addComponent<BattelfealInfoMini>();
    SceneObject& number = engine.createObject("Number");
    number.node().setParent(&root.node());
    SceneObject& icon = engine.createObject("Icon");
    icon.node().setParent(&root.node());
    popup->ScoreText = number.addComponent<Text>();
    popup->_ico1 = icon.addComponent<Image>();
    // Alpha keys 0 at 0 and 1 at 1 make alpha equal the phase, so tests can read the phase from a
    // colour.
    popup->_on.setKeys({{Color::yellow(), 0.0f}}, {{0.0f, 0.0f}, {1.0f, 1.0f}});
    popup->_off.setKeys({{Color::white(), 0.0f}}, {{0.0f, 0.0f}, {1.0f, 1.0f}});
    root.setActive(true);
    engine.runPhysicsSteps(1);  // the start hook registers and clears it
  }
  // The displayed number after each of `n` steps.
  std::vector<std::string> shown(int n) {
    std::vector<std::string> numbers;
    for (int i = 0; i < n; ++i) {
      engine.runPhysicsSteps(1);
      numbers.push_back(popup->ScoreText->text());
    }
    return numbers;
  }
  bool visible() const { return popup->ScoreText->enabled() && popup->_ico1->enabled(); }
  Engine engine;
  BattelfealInfoMini* popup = nullptr;
};

TEST_F(BattelfealInfoMiniTest, StartsHiddenAtZeroAndRegistered) {
  EXPECT_EQ(BattelfealInfoMini::localBF, popup);
  // Both parts must be hidden; !visible() would pass with just one of them off.
  EXPECT_FALSE(popup->ScoreText->enabled() || popup->_ico1->enabled());
  EXPECT_EQ(popup->ScoreText->text(), "0");
  EXPECT_EQ(popup->_ico1->color().a, 0.0f);
}

TEST_F(BattelfealInfoMiniTest, TheNumberCountsUpToTheBurstTotal) {
  struct Case {
    int32_t points;
    std::vector<std::string> numbers;
  } cases[] = {
      {500, {"100", "200", "300", "400", "500", "500", "500"}},
      {250, {"100", "200", "300", "250", "250"}},  // one step past, then settled
      {100, {"100", "100"}},
      {0, {"0", "0"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.points);
    // The cases share one pop-up, and AddScore adds to a running burst: without this, the second
    // case would aim for 750 instead of 250.
    popup->Zero();
    BattelfealInfoMini::AddScore(c.points);
    EXPECT_TRUE(visible());
    EXPECT_EQ(shown(static_cast<int>(c.numbers.size())), c.numbers);
  }
}

TEST_F(BattelfealInfoMiniTest, TheLookFadesInOverTwentySteps) {
  BattelfealInfoMini::AddScore(100);
  engine.runPhysicsSteps(10);
  EXPECT_NEAR(popup->ScoreText->color().a, 0.5f, 1e-5f);
  EXPECT_NEAR(popup->_ico1->color().a, 0.5f, 1e-5f);
  // The phase grows 0.05 a step, so ten steps gave 0.5. These make 25, five more than needed, and
  // the exact 1 below shows that it stops there.
  engine.runPhysicsSteps(15);
  EXPECT_EQ(popup->t_in_out, 1.0f);
  EXPECT_EQ(popup->_ico1->color().a, 1.0f);
}

TEST_F(BattelfealInfoMiniTest, ASecondSmashAddsToTheBurstAndKeepsThePopupLonger) {
  BattelfealInfoMini::AddScore(500);
  engine.runPhysicsSteps(50);
  BattelfealInfoMini::AddScore(300);
  EXPECT_EQ(popup->score, 800);
  // The first 500 was fully shown long ago, so the count resumes from there rather than from zero.
  EXPECT_EQ(shown(3), (std::vector<std::string>{"600", "700", "800"}));
  engine.runPhysicsSteps(97);  // 100 steps since the second smash
  EXPECT_FALSE(popup->end);
  // The quiet spell is counted from the latest addition: this is step 151 of the burst but step
  // 101 since the second smash.
  engine.runPhysicsSteps(1);
  EXPECT_TRUE(popup->end);
  EXPECT_EQ(popup->ScoreText->text(), "800");
}

TEST_F(BattelfealInfoMiniTest, AfterAQuietSpellItFadesOutAndStartsAgainFromZero) {
  BattelfealInfoMini::AddScore(200);
  engine.runPhysicsSteps(100);
  EXPECT_FALSE(popup->end);
  engine.runPhysicsSteps(1);  // the 101st step after the addition
  EXPECT_TRUE(popup->end);
  EXPECT_EQ(popup->t_in_out, 1.0f);

  engine.runPhysicsSteps(1);  // the fade-out begins
  EXPECT_NEAR(popup->t_in_out, 0.95f, 1e-5f);
  EXPECT_NEAR(popup->ScoreText->color().a, 0.95f, 1e-5f);
  EXPECT_TRUE(visible());
  // From 0.95 the phase needs 19 more steps to reach 0; the last two leave room for the clearing
  // checked below.
  engine.runPhysicsSteps(21);
  EXPECT_FALSE(popup->Added);
  EXPECT_FALSE(visible());
  EXPECT_EQ(popup->ScoreText->text(), "0");
  EXPECT_EQ(popup->score, 0);
  EXPECT_EQ(popup->localScore, 0);

  BattelfealInfoMini::AddScore(100);
  // A leftover total of 200 would make this count climb past 100.
  EXPECT_EQ(shown(2), (std::vector<std::string>{"100", "100"}));
}

TEST_F(BattelfealInfoMiniTest, AnAdditionDuringTheFadeOutFadesBackInFromTheCurrentPhase) {
  BattelfealInfoMini::AddScore(200);
  // Step 101 sets the end with the phase still at 1; ten more steps of 0.05 bring it to 0.5.
  engine.runPhysicsSteps(101 + 10);  // half-way out
  const float phase = popup->t_in_out;
  ASSERT_NEAR(phase, 0.5f, 1e-5f);
  BattelfealInfoMini::AddScore(100);
  EXPECT_FALSE(popup->end);
  engine.runPhysicsSteps(1);
  EXPECT_NEAR(popup->t_in_out, phase + 0.05f, 1e-5f);
  EXPECT_EQ(popup->score, 300);
  // The shown 200 was kept through the fade, so a single step of 100 reaches the new total.
  EXPECT_EQ(popup->ScoreText->text(), "300");
}

}  // namespace
}  // namespace orbek
