/*
 * Exercises how a city block takes a stuff object, shows it and hands it back, with the block's
 * `go` pointer as the shared state. InitStuff fills the pointer, places the stuff and switches it
 * on; RebackBonuses and then ReBackStuff undo that. The same pointer decides which guard fires,
 * and a refused call must log one line and change nothing.
 */
#include "world/City_Block_Settings.h"

#include <gtest/gtest.h>

#include "CityRig.h"
#include "LogCapture.h"

namespace orbek {
namespace {

// A block at z = 40 and two free stuff objects.
class City_Block_SettingsTest : public ::testing::Test {
 protected:
  City_Block_SettingsTest() {
    player = &engine.createObject("Player");
    SceneObject& made = engine.createObject("Block");
    made.node().setPosition({2.0f, 0.0f, 40.0f});
    block = made.addComponent<City_Block_Settings>();
    block->LenghtBlock = 20.0f;
    // buildStuff leaves the root switched off, so activeSelf() turning true later shows that the
    // block switched it on.
    first = &buildStuff(engine, *player, "First");
    second = &buildStuff(engine, *player, "Second");
    bonus = &engine.createObject("Bonus");
    bonus->setActive(false);
  }
  Engine engine;
  SceneObject* player = nullptr;
  City_Block_Settings* block = nullptr;
  CarSpaun* first = nullptr;
  CarSpaun* second = nullptr;
  SceneObject* bonus = nullptr;
};

TEST_F(City_Block_SettingsTest, AttachedStuffStandsOnTheBlockSwitchedOnWithItsBonuses) {
  block->InitStuff(first->object(), {bonus});
  EXPECT_TRUE(block->HaveStuff());
  EXPECT_TRUE(first->object().activeSelf());
  EXPECT_EQ(first->node().position(), glm::vec3(2.0f, 0.0f, 40.0f));
  EXPECT_TRUE(bonus->activeSelf());
  // The bonuses have to come back before the stuff: ReBackStuff empties `go`, and with no stuff
  // attached RebackBonuses returns null and logs an error.
  ASSERT_NE(block->RebackBonuses(), nullptr);
  EXPECT_EQ(first->RealBonus, std::vector<SceneObject*>{bonus});
  EXPECT_FALSE(bonus->activeSelf());
  EXPECT_EQ(block->ReBackStuff(), &first->object());
  EXPECT_FALSE(block->HaveStuff());
  EXPECT_FALSE(first->object().activeSelf());
}

TEST_F(City_Block_SettingsTest, EachGuardLogsItsOwnTextAndLeavesTheBlockAsItWas) {
  enum class Op { AttachTwice, ShowNone, BonusesNone, ReturnNone };
  struct Case {
    Op op;
    bool attachedFirst;
    const char* line;
  } cases[] = {
      {Op::AttachTwice, true, "error: Повторное создание stuff"},
      {Op::ShowNone, false, "error: null stuff"},
      {Op::BonusesNone, false, "error: Нет источника бонусов"},
      {Op::ReturnNone, false, "error: Нет объекта для возврата stuff"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    // Clearing the pointer directly works from either state, while ReBackStuff would log an error
    // when nothing is attached. The objects then need switching off by hand.
    block->go = nullptr;
    first->object().setActive(false);
    second->object().setActive(false);
    bonus->setActive(false);
    if (c.attachedFirst)
      block->InitStuff(first->object(), {});
    // The capture starts after the preparing InitStuff, so it holds the output of the tested call
    // alone.
    testing::LogCapture log;
    switch (c.op) {
      case Op::AttachTwice:
        block->InitStuff(second->object(), {bonus});
        break;
      case Op::ShowNone:
        block->ShowStuff();
        break;
      case Op::BonusesNone:
        EXPECT_EQ(block->RebackBonuses(), nullptr);
        break;
      case Op::ReturnNone:
        EXPECT_EQ(block->ReBackStuff(), nullptr);
        break;
    }
    EXPECT_EQ(log.lines(), std::vector<std::string>{c.line});
    // In the double attach the first stuff must stay attached, and the second stuff and its bonus
    // stay off, so the guard has to act before any change.
    EXPECT_EQ(block->go, c.attachedFirst ? &first->object() : nullptr);
    EXPECT_FALSE(second->object().activeSelf());
    EXPECT_FALSE(bonus->activeSelf());
  }
}

TEST_F(City_Block_SettingsTest, ShowingAttachedStuffSwitchesItOnWhereItStands) {
  // Setting `go` directly skips InitStuff's placement. ShowStuff must leave z at -5 and not move
  // the stuff to the block's z of 40.
  block->go = &first->object();
  first->node().setPosition({0.0f, 0.0f, -5.0f});
  block->ShowStuff();
  EXPECT_TRUE(first->object().activeSelf());
  EXPECT_EQ(first->node().position(), glm::vec3(0.0f, 0.0f, -5.0f));
}

}  // namespace
}  // namespace orbek
