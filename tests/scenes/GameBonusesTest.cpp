// The ride's bonuses at their shipped values, each put on the player's line a few metres ahead:
// the player riding through a pickup gets its effect; anything else passing through uses it
// up without one; every pickup is counted and vanishes.
#include <gtest/gtest.h>

#include "LaunchFixture.h"
#include "hud/HUDCntrol.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Node.h"
#include "player/BonuseINC.h"
#include "player/SimpleGun.h"
#include "settings/ORBEKData.h"
#include "world/PoliceBack.h"
#include "world/WorldMoover.h"

namespace orbek {
namespace {

using testing::Launch;
using Mode = BonuseINC::BonuseModes;

// Far enough ahead to be placed before the player arrives, near enough to be met within a
// second at the slowest ride.
constexpr float kAhead = 4.0f;
// Frames within which the player surely rides through a pickup put `kAhead` ahead.
constexpr int kReachFrames = 90;

class GameBonuses : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(game.load("Game"));
    game.frames(2);
    ASSERT_NE(WorldMoover::localWM, nullptr);
    ASSERT_NE(PoliceBack::localPolice, nullptr);
  }
  // The shipped pickup of that mode (Bonus0: speed, 1: automatic, 2: police setback, 4: automatic).
  SceneObject& placeAhead(const std::string& name) {
    SceneObject& bonus = game.object(name);
    const glm::vec3 player = WorldMoover::localWM->PlayerBase->node().position();
    bonus.node().setPosition(player + glm::vec3(0.0f, 1.2f, kAhead));
    bonus.setActive(true);
    return bonus;
  }
  // Frames until the pickup is used up, at most kReachFrames; whether it was.
  bool rideUntilUsed(const SceneObject& bonus) {
    for (int i = 0; i < kReachFrames && bonus.activeSelf(); ++i)
      game.frames(1);
    return !bonus.activeSelf();
  }

  Launch game;
};

TEST_F(GameBonuses, ThePlayerRidingThroughAPickupGetsItsEffect) {
  struct Case {
    const char* bonus;
    Mode mode;
  };
  for (const Case& c : {Case{"Bonus0", Mode::SpeedRun}, Case{"Bonus1", Mode::EnergyAutomatic},
                        Case{"Bonus2", Mode::TimeLaps}}) {
    SCOPED_TRACE(c.bonus);
    WorldMoover& mover = *WorldMoover::localWM;
    PoliceBack& police = *PoliceBack::localPolice;
    mover.needVal = mover.minVal;
    police.needPolice.z = police.Min_dist - 1.0f;  // the police close behind
    SimpleGun::Automatic = false;
    SceneObject& bonus = placeAhead(c.bonus);
    ASSERT_EQ(bonus.getComponent<BonuseINC>()->mode, c.mode);
    const int32_t used = ORBEKData::Used_bonus;
    ASSERT_TRUE(rideUntilUsed(bonus));
    EXPECT_EQ(ORBEKData::Used_bonus, used + 1);
    EXPECT_EQ(mover.needVal >= mover.maxVal - 0.01f, c.mode == Mode::SpeedRun);
    EXPECT_EQ(SimpleGun::Automatic, c.mode == Mode::EnergyAutomatic);
    EXPECT_EQ(police.needPolice.z < police.Max_dist + 1.0f, c.mode == Mode::TimeLaps);
  }
}

TEST_F(GameBonuses, SomethingElsePassingThroughUsesItUpWithoutAnEffect) {
  WorldMoover& mover = *WorldMoover::localWM;
  SceneObject& bonus = placeAhead("Bonus0");
  bonus.node().translate({0.0f, 0.0f, 20.0f});  // out of the player's reach for now
  SceneObject& crate = game.engine->createObject("Crate");
  crate.setTag("DinamicObject");
  crate.addComponent<BoxCollider>()->setSize({0.5f, 0.5f, 0.5f});
  crate.addComponent<Rigidbody>()->setKinematic(true);
  crate.node().setPosition(bonus.node().position() + glm::vec3(-3.0f, 0.0f, 0.0f));
  const float speedBefore = mover.needVal;
  const int32_t used = ORBEKData::Used_bonus;
  for (int i = 0; i < 12 && bonus.activeSelf(); ++i) {  // the crate sweeps across it
    crate.node().translate({0.5f, 0.0f, 0.0f});
    game.frames(1);
  }
  EXPECT_FALSE(bonus.activeSelf());
  EXPECT_EQ(ORBEKData::Used_bonus, used + 1);
  EXPECT_LE(mover.needVal, speedBefore) << "no top speed from a crate";
}

TEST_F(GameBonuses, ASecondAutomaticPickupStartsTheAutomaticCountAgain) {
  SceneObject& first = placeAhead("Bonus1");
  ASSERT_TRUE(rideUntilUsed(first));
  ASSERT_TRUE(SimpleGun::Automatic);
  game.frames(60);  // a second of automatic fire
  SimpleGun& gun = *SimpleGun::_localGun;
  const int32_t counted = gun.t_auto;
  EXPECT_GT(counted, 40);
  SceneObject& second = placeAhead("Bonus4");
  ASSERT_EQ(second.getComponent<BonuseINC>()->mode, Mode::EnergyAutomatic);
  ASSERT_TRUE(rideUntilUsed(second));
  EXPECT_TRUE(SimpleGun::Automatic);
  EXPECT_LT(gun.t_auto, counted) << "the count starts again from the second pickup";
  EXPECT_LE(gun.t_auto, kReachFrames);
}

}  // namespace
}  // namespace orbek
