/*
 * Exercises the world mover in two settings: alone, measuring a capsule that is pushed by hand
 * between physics steps, and inside a small city that is ridden frame by frame. The first group
 * covers the measured pace, the registration behind the static calls and the arithmetic on the
 * speed target. The second lets the ride trigger block placements and then inspects the ring of
 * blocks and the queues of free stuff and bonuses. The static calls act on the mover registered in
 * localWM, so the order in which movers are created and destroyed matters to both groups.
 */
#include "world/WorldMoover.h"

#include <gtest/gtest.h>

#include "CityRig.h"
#include "platform/physics/CharacterController.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Node.h"
#include "platform/scene/SceneObject.h"
#include "world/CarSpaun.h"
#include "world/City_Block_Settings.h"

namespace orbek {
namespace {

// The player's capsule, moved by hand between physics steps, and the mover measuring it.
class WorldMooverTest : public ::testing::Test {
 protected:
  WorldMooverTest() {
    player = &engine.createObject("Player");
    capsule = player->addComponent<CharacterController>();
    SceneObject& world = engine.createObject("World");
    // The object stays inactive while the mover is added and given its capsule, so ChCo is already
    // set when activation brings the mover to life.
    world.setActive(false);
    mover = world.addComponent<WorldMoover>();
    mover->ChCo = capsule;
    world.setActive(true);
  }
  // Moves the capsule forward by `dz` before each of `n` physics steps.
  void ride(float dz, int n) {
    // The capsule moves first and the step follows, so each step measures exactly one dz. Moving
    // all n distances before stepping would show up as a single large measurement.
    for (int i = 0; i < n; ++i) {
      player->node().translate({0.0f, 0.0f, dz});
      engine.runPhysicsSteps(1);
    }
  }
  Engine engine;
  SceneObject* player = nullptr;
  CharacterController* capsule = nullptr;
  WorldMoover* mover = nullptr;
};

TEST_F(WorldMooverTest, BeforeTheFirstStepTheDefaultPaceIsReported) {
  EXPECT_EQ(WorldMoover::localWM, mover);
  EXPECT_FLOAT_EQ(WorldMoover::RealVal(), 0.08f);
}

TEST_F(WorldMooverTest, TheLastStepsForwardMovementIsMeasured) {
  struct Case {
    float start, perStep;
    int steps;
    float first, settled;
  } cases[] = {
      {0.0f, 0.0f, 3, 0.0f, 0.0f},  // standing still
      {0.0f, 0.32f, 4, 0.32f, 0.32f},
      {0.0f, -0.1f, 3, -0.1f, -0.1f},  // backwards is negative
      {50.0f, 0.0f, 3, 50.0f, 0.0f},   // one large first measurement off z = 0
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.start << " by " << c.perStep);
    // The pace is the capsule's z less the z remembered in old_Val, so the memory is cleared for
    // each case. Otherwise the second case, which ends at 5 x 0.32 = 1.6, would make the third
    // begin with -0.1 - 1.6 = -1.7 instead of -0.1.
    mover->old_Val = 0.0f;
    player->node().setPosition({1.0f, 0.0f, c.start});
    ride(c.perStep, 1);
    EXPECT_NEAR(WorldMoover::RealVal(), c.first, 1e-4f);
    ride(c.perStep, c.steps);
    EXPECT_NEAR(WorldMoover::RealVal(), c.settled, 1e-4f);
  }
}

TEST_F(WorldMooverTest, AfterStopTheLastMeasurementStays) {
  ride(0.25f, 3);
  mover->Stop();
  ride(1.0f, 5);
  EXPECT_NEAR(WorldMoover::RealVal(), 0.25f, 1e-5f);
  EXPECT_FALSE(mover->enabled());
}

// Destroying the newer mover clears the registration and does not hand it back to the first one.
// RealVal therefore falls back to the default 0.08 although the fixture's mover still exists.
TEST_F(WorldMooverTest, TheMoverCreatedLastIsTheRegisteredOne) {
  SceneObject& other = engine.createObject("World2");
  other.setActive(false);
  WorldMoover* second = other.addComponent<WorldMoover>();
  second->ChCo = capsule;
  other.setActive(true);
  EXPECT_EQ(WorldMoover::localWM, second);
  engine.destroy(other);
  engine.flushDestroyed();
  EXPECT_EQ(WorldMoover::localWM, nullptr);
  EXPECT_FLOAT_EQ(WorldMoover::RealVal(), 0.08f);
}

// The numbers fix the arithmetic. An action adds 0.03, capped at 0.15, so 0.14 gives 0.15 and not
// 0.17. A hit takes 0.0001 per unit, so 2 units turn 0.1 into 0.0998 and 500 units turn it into
// 0.05. A target already at the floor is left alone by a hit, yet one above it may be carried
// below. Decay takes 0.0001 a step and does stop at the floor: 0.08005 becomes 0.08, not 0.07995.
TEST_F(WorldMooverTest, TheSpeedModelMovesTheTargetAsTheRunAsks) {
  enum class Op { Add, Remove2, Remove500, Max, Zero, Decay };
  struct Case {
    const char* what;
    Op op;
    float needBefore;
    float needAfter;
  } cases[] = {
      {"an action below the ceiling", Op::Add, 0.11f, 0.14f},
      {"an action near the ceiling stops at it", Op::Add, 0.14f, 0.15f},
      {"a hit at the floor", Op::Remove2, 0.08f, 0.08f},
      {"a hit above the floor", Op::Remove2, 0.1f, 0.0998f},
      {"a hard hit goes below the floor", Op::Remove500, 0.1f, 0.05f},
      {"the speed bonus", Op::Max, 0.09f, 0.15f},
      {"a helicopter hit", Op::Zero, 0.12f, 0.08f},
      {"one physics step of decay", Op::Decay, 0.1f, 0.0999f},
      {"decay stops at the floor", Op::Decay, 0.08005f, 0.08f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    mover->needVal = c.needBefore;
    // The current pace starts at the same non-zero value in every case, so the last check can tell
    // that ZeroSpeed alone resets it while the other operations change only the target.
    mover->val = 0.1f;
    switch (c.op) {
      case Op::Add:
        WorldMoover::AddSpeed();
        break;
      case Op::Remove2:
        WorldMoover::RemoveSpeed(2);
        break;
      case Op::Remove500:
        WorldMoover::RemoveSpeed(500);
        break;
      case Op::Max:
        WorldMoover::MaxSpeed();
        break;
      case Op::Zero:
        WorldMoover::ZeroSpeed();
        break;
      case Op::Decay:
        engine.runPhysicsSteps(1);
        break;
    }
    EXPECT_NEAR(mover->needVal, c.needAfter, 1e-6f);
    EXPECT_FLOAT_EQ(mover->val, c.op == Op::Zero ? 0.0f : 0.1f);
  }
}

TEST_F(WorldMooverTest, AfterAHardHitTheNextStepRaisesTheTargetToTheFloor) {
  mover->needVal = 0.1f;
  WorldMoover::RemoveSpeed(500);
  engine.runPhysicsSteps(1);
  EXPECT_FLOAT_EQ(mover->needVal, 0.08f);
}

// The static calls must tolerate an empty registration: getting through them without a crash is
// part of the test, and the two queries answer with zero and null.
TEST_F(WorldMooverTest, WithoutAMoverTheSpeedOperationsDoNothing) {
  engine.destroy(mover->object());
  engine.flushDestroyed();
  WorldMoover::AddSpeed();
  WorldMoover::RemoveSpeed(3);
  WorldMoover::ZeroSpeed();
  WorldMoover::MaxSpeed();
  WorldMoover::Stop();
  EXPECT_EQ(WorldMoover::FullDist(), 0.0f);
  EXPECT_EQ(WorldMoover::GetCurentCityBlock(), nullptr);
}

// A city of three 20-unit blocks ridden frame by frame at 50 frames a second.
class CityRideTest : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 50.0f;
  explicit CityRideTest(CityRig::Shape shape = {}) : city(engine, shape) {}
  // The frame limit ends a ride that has stalled, so the checks after it fail instead of the test
  // hanging. The ride stops in the first frame at or past z, so it can overshoot by one frame's
  // movement.
  void rideUntil(float z, int maxFrames = 20000) {
    for (int i = 0; i < maxFrames && city.playerZ() < z; ++i)
      engine.advanceFrame(kFrame);
  }
  // The engine is declared before the city because members are built in that order and the city is
  // constructed on the engine.
  Engine engine;
  CityRig city;
};

TEST_F(CityRideTest, TenRegularPlacementsThenTheFinalBlockAndNothingMore) {
  std::vector<int> placedAt;
  std::vector<float> placedZ;
  int counted = 0;
  // The ride aims well past the final block, which lands at 60 + 10 x 20 = 260, so a twelfth
  // placement would be noticed.
  for (int i = 0; i < 12000 && city.playerZ() < 400.0f; ++i) {
    engine.advanceFrame(kFrame);
    if (city.mover->WorldCount != counted) {
      EXPECT_EQ(city.mover->WorldCount, counted + 1) << "one placement a frame at most";
      counted = city.mover->WorldCount;
      placedZ.push_back(city.mover->RealObj.back()->node().position().z);
    }
  }
  EXPECT_EQ(city.mover->WorldCount, 11);
  ASSERT_EQ(placedZ.size(), 11u);
  for (size_t i = 0; i < placedZ.size(); ++i)
    EXPECT_FLOAT_EQ(placedZ[i], 60.0f + 20.0f * static_cast<float>(i)) << "end to end";
  EXPECT_EQ(city.mover->RealObj.back(), city.finalBlock);
  EXPECT_TRUE(city.finalBlock->object().activeSelf());
  EXPECT_TRUE(city.finalStuff->object().activeSelf()) << "the final block shows its own stuff";
  EXPECT_EQ(city.mover->RealObj.size(), 3u);
}

TEST_F(CityRideTest, TheRideMovesAtTheFloorSpeedAndKeepsThePoliceLevel) {
  engine.advanceFrame(kFrame);  // start hooks
  const float before = city.playerZ();
  for (int i = 0; i < 50; ++i)
    engine.advanceFrame(kFrame);
  EXPECT_NEAR(city.playerZ() - before, 8.0f, 0.05f);  // 0.08 x 50 x 2 units a second
  EXPECT_FLOAT_EQ(city.police->node().position().z, city.playerZ());
  EXPECT_FLOAT_EQ(city.police->node().position().x, 4.0f);
  EXPECT_FLOAT_EQ(city.police->node().position().y, 2.0f);
}

TEST_F(CityRideTest, AHelicopterHitAlmostStopsTheRideThenItRecovers) {
  rideUntil(5.0f);
  WorldMoover::ZeroSpeed();
  // This frame lets the stop take effect; the distance is measured over the next one.
  engine.advanceFrame(kFrame);
  const float stopped = city.playerZ();
  engine.advanceFrame(kFrame);
  EXPECT_LT(city.playerZ() - stopped, 0.001f);
  // The game's ride comes back up to speed within a few seconds (its smth is 1 a second).
  city.mover->smth = 1.0f;
  // These 150 frames are three seconds. At the full floor pace of 8 units a second they would
  // cover 24 units, so asking for 10 leaves room for the slow restart.
  for (int i = 0; i < 150; ++i)
    engine.advanceFrame(kFrame);
  EXPECT_GT(city.mover->val, 0.9f * city.mover->minVal);
  EXPECT_GT(city.playerZ() - stopped, 10.0f) << "the ride went on";
}

TEST_F(CityRideTest, EachBlockStepsSidewaysByOneToTwoUnitsAndADrawOfZeroGoesLeft) {
  struct Case {
    float maxDelta;
    float minStep, maxStep;
  } cases[] = {{1.0f, 1.0f, 2.0f}, {0.0f, 1.0f, 1.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.maxDelta);
    // Each case gets a fresh engine and city, because the placement count and block positions
    // would otherwise carry over. The fixture's own city stands still here, as its engine is not
    // advanced.
    Engine local;
    CityRig rig(local, {});
    rig.mover->Max_delta_LR = c.maxDelta;
    float lastX = rig.mover->RealObj.back()->node().position().x;
    for (int i = 0; i < 2000 && rig.mover->WorldCount < 5; ++i) {
      const int32_t count = rig.mover->WorldCount;
      local.advanceFrame(kFrame);
      if (rig.mover->WorldCount == count)
        continue;
      const float x = rig.mover->RealObj.back()->node().position().x;
      EXPECT_GE(std::abs(x - lastX), c.minStep - 1e-5f);
      EXPECT_LE(std::abs(x - lastX), c.maxStep + 1e-5f);
      if (c.maxDelta == 0.0f) {
        EXPECT_FLOAT_EQ(x - lastX, -1.0f);
      }
      lastX = x;
    }
    // Without this check a ride that placed nothing would pass, since the step checks run only in
    // frames with a placement.
    EXPECT_EQ(rig.mover->WorldCount, 5);
  }
}

TEST_F(CityRideTest, TheFarthestBlockIsDressedFromTheFrontOfTheFreeQueues) {
  City_Block_Settings* farthest = nullptr;
  for (int i = 0; i < 1000 && city.mover->WorldCount == 0; ++i) {
    // Remembered before each frame, because the placement appends a new block and the one that
    // gets dressed is the block that was last until then.
    farthest = city.mover->RealObj.back();
    engine.advanceFrame(kFrame);
  }
  ASSERT_EQ(city.mover->WorldCount, 1);
  EXPECT_EQ(farthest->go, &city.stuffs[0]->object());
  EXPECT_TRUE(city.stuffs[0]->object().activeSelf());
  EXPECT_EQ(city.stuffs[0]->node().position(), farthest->node().position());
  ASSERT_EQ(city.stuffs[0]->RealBonus.size(), 2u);
  EXPECT_EQ(city.stuffs[0]->RealBonus[0], city.mover->bonus[0]);
  EXPECT_EQ(city.stuffs[0]->RealBonus[1], city.mover->bonus[1]);
  EXPECT_EQ(city.mover->freeStuff.front(), &city.stuffs[1]->object());
  EXPECT_EQ(city.mover->freeBonuses.front(), city.mover->bonus[2]);
  EXPECT_FALSE(city.mover->RealObj.back()->HaveStuff()) << "the new block waits a placement";
}

TEST_F(CityRideTest, ThePassedBlocksStuffAndBonusesGoToTheBackOfTheFreeQueues) {
  // Block 2 (z = 40) is dressed at the first placement; it is reclaimed when the player is a
  // quarter into the block after it, i.e. at z = 60 - 5 = 55.
  rideUntil(54.0f);
  // By the same rule the blocks at 0 and 20 were reclaimed at z = 15 and 35, so the block at 40 is
  // now first. The pointer is kept because index 0 will mean another block after the next reclaim.
  City_Block_Settings* dressed = city.mover->RealObj[0];
  ASSERT_EQ(dressed->go, &city.stuffs[0]->object());
  rideUntil(55.5f);
  EXPECT_FALSE(dressed->HaveStuff());
  EXPECT_FALSE(city.stuffs[0]->object().activeSelf());
  EXPECT_EQ(city.mover->freeStuff.back(), &city.stuffs[0]->object());
  ASSERT_GE(city.mover->freeBonuses.size(), 2u);
  const size_t n = city.mover->freeBonuses.size();
  EXPECT_EQ(city.mover->freeBonuses[n - 2], city.mover->bonus[0]);
  EXPECT_EQ(city.mover->freeBonuses[n - 1], city.mover->bonus[1]);
  EXPECT_FALSE(city.mover->bonus[0]->activeSelf());
}

class ScarceBonusTest : public CityRideTest {
 protected:
  ScarceBonusTest() : CityRideTest({.bonuses = 1}) {}
};

TEST_F(ScarceBonusTest, OneFreeBonusGivesOneAndNoneGivesAnEmptyArray) {
  // This lies between the first placement at z = 15 and the second at 35. The later stop at 42.6
  // comes before the dressed block is reclaimed at 55, so the only bonus is still in use and the
  // second stuff gets none.
  rideUntil(22.6f);
  ASSERT_EQ(city.mover->WorldCount, 1);
  EXPECT_EQ(city.stuffs[0]->RealBonus.size(), 1u);
  rideUntil(42.6f);
  ASSERT_EQ(city.mover->WorldCount, 2);
  EXPECT_TRUE(city.stuffs[1]->RealBonus.empty());
  EXPECT_TRUE(city.mover->freeBonuses.empty());
}

TEST_F(CityRideTest, TheCurrentBlockIsTheNearestOneWithinReach) {
  struct Case {
    float playerZ;
    int expected;  // index into the ring as built: blocks at z = 0, 20, 40
  } cases[] = {
      {19.0f, 1},  {30.0f, 1},  // a tie goes to the earlier block
      {35.0f, 2},  {0.0f, 1},   // the block behind is not a candidate while another is near
      {-20.0f, 0},              // nothing within sqrt(1000): the block behind
  };
  const std::vector<City_Block_Settings*> ring = city.mover->RealObj;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.playerZ);
    // The player is moved without advancing a frame, so no placement disturbs the ring. At z = 0
    // the block at 20 wins, its squared distance of 400 being under 1000; at -20 it is 1600, so
    // the first block is the answer.
    city.player->node().setPosition({0.0f, 0.0f, c.playerZ});
    EXPECT_EQ(WorldMoover::GetCurentCityBlock(), &ring[static_cast<size_t>(c.expected)]->object());
  }
}

// From the player's start at 0 to the far end of the ring (50), ten placements of 20 each, and
// the final block's middle (260): the final block of this rig carries no finish line.
TEST_F(CityRideTest, TheRunsLengthReachesFromTheStartToTheFinalBlock) {
  // Blocks are centred on their z, hence 40 + 10 = 50 for the far end of the ring, and the last 10
  // is half the final block.
  EXPECT_FLOAT_EQ(WorldMoover::FullDist(), 50.0f + 10.0f * 20.0f + 10.0f);
  EXPECT_FLOAT_EQ(WorldMoover::MinVal(), 0.08f);
}

}  // namespace
}  // namespace orbek
