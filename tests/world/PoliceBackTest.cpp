#include "world/PoliceBack.h"

#include <gtest/gtest.h>

#include "hud/HUDCntrol.h"
#include "platform/physics/CharacterController.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Node.h"
#include "platform/scene/SceneObject.h"
#include "player/CrashObj.h"
#include "world/WorldMoover.h"

namespace orbek {
namespace {

// The police carrier with the player's reference point and the police vehicle, and a world
// mover measuring the player's capsule, which the test moves by hand between physics steps.
class PoliceBackTest : public ::testing::Test {
 protected:
  PoliceBackTest() {
    player = &engine.createObject("Player");
    SceneObject& world = engine.createObject("World");
    world.setActive(false);
    mover = world.addComponent<WorldMoover>();
    mover->ChCo = player->addComponent<CharacterController>();
    carrier = &engine.createObject("Police");
    mover->policeObject = carrier;
    world.setActive(true);
    SceneObject& reference = child("PlayerPoint");
    reference.node().setLocalPosition({0.5f, 0.0f, 0.0f});
    carrier->setActive(false);
    police = carrier->addComponent<PoliceBack>();
    police->Player = &reference;
    police->PoliceMan = &child("PoliceCar");
  }
  SceneObject& child(const char* name) {
    SceneObject& o = engine.createObject(name);
    o.node().setParent(&carrier->node(), false);
    return o;
  }
  void start() {
    carrier->setActive(true);
    engine.advanceFrame(0.0f);
  }
  // Moves the capsule forward by `dz` before each of `n` physics steps.
  void ride(float dz, int n) {
    for (int i = 0; i < n; ++i) {
      player->node().translate({0.0f, 0.0f, dz});
      engine.runPhysicsSteps(1);
    }
  }
  void setCloseness(float closeness) {
    police->needPolice.z = police->Max_dist + closeness / police->Min_Max;
  }

  Engine engine;
  SceneObject* player = nullptr;
  SceneObject* carrier = nullptr;
  WorldMoover* mover = nullptr;
  PoliceBack* police = nullptr;
};

TEST_F(PoliceBackTest, TheChaseStartsAtTheFarEnd) {
  start();
  EXPECT_EQ(PoliceBack::localPolice, police);
  EXPECT_FLOAT_EQ(police->Max_dist, -10.0f);
  EXPECT_FLOAT_EQ(police->Min_dist, -1.0f);
  EXPECT_FLOAT_EQ(police->Delta_speedPolice, 0.081f);
  EXPECT_FLOAT_EQ(police->Min_Max, 1.0f / 9.0f);
  EXPECT_EQ(police->PoliceMan->node().localPosition(), glm::vec3(0.5f, 0.0f, -10.0f));
}

TEST_F(PoliceBackTest, StandingStillThePoliceCatchThePlayerOnThe106thStep) {
  start();
  ride(0.0f, 105);
  EXPECT_TRUE(police->enabled());
  EXPECT_LT(police->PoliceDist, PoliceBack::kCaught);
  EXPECT_NEAR(police->PoliceDist, 105 * 0.081f / 9.0f, 1e-4f);
  EXPECT_FLOAT_EQ(HUDCntrol::Police_t, police->PoliceDist);
  ride(0.0f, 1);
  EXPECT_GE(police->PoliceDist, PoliceBack::kCaught);
  EXPECT_FALSE(police->enabled());
  const float caughtAt = police->PoliceDist;
  ride(0.0f, 20);
  EXPECT_FLOAT_EQ(police->PoliceDist, caughtAt);  // nothing moves any more
}

TEST_F(PoliceBackTest, TheClosenessFollowsThePlayersPace) {
  struct Case {
    float perStep;
    int steps;
    float closeness;
  } cases[] = {
      {0.1f, 50, 0.0f},                  // faster than the police: held at the far end
      {0.081f, 50, 0.0f},                // the police's own pace: no gain
      {0.041f, 50, 50 * 0.04f / 9.0f},   // slower: they gain the difference
      {-0.02f, 20, 20 * 0.101f / 9.0f},  // backing up toward them
  };
  start();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.perStep);
    police->needPolice.z = police->Max_dist;
    ride(c.perStep, 1);  // the first measurement is off the last case's position
    police->needPolice.z = police->Max_dist;
    ride(c.perStep, c.steps);
    EXPECT_NEAR(police->PoliceDist, c.closeness, 2e-3f);
  }
}

TEST_F(PoliceBackTest, ACrashedObjectPushesThePoliceBackTwoUnits) {
  start();
  ride(0.081f, 2);
  setCloseness(0.5f);
  CrashObj::crash.raise();
  ride(0.081f, 1);
  EXPECT_NEAR(police->PoliceDist, 0.5f - 2.0f / 9.0f, 1e-3f);
}

TEST_F(PoliceBackTest, ThePoliceBonusSendsThemBackToTheFarEnd) {
  struct Case {
    float closeness, perStep, after;
  } cases[] = {
      {0.7f, 0.1f, 0.0f},
      {0.3f, 0.1f, 0.0f},
      {0.9f, 0.0f, 0.081f / 9.0f},  // slower than the police: rising again at once
  };
  start();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.closeness);
    ride(c.perStep, 1);
    setCloseness(c.closeness);
    PoliceBack::Dest_Police();
    ride(c.perStep, 1);
    EXPECT_NEAR(police->PoliceDist, c.after, 1e-4f);
  }
}

TEST_F(PoliceBackTest, TheChaseEndsAtExactlyTheCatchCloseness) {
  // Reference point 2 ahead of the carrier's origin, the far end at 0 and the near end at 1:
  // the closeness is the target z itself.
  police->Player->node().setLocalPosition({0.0f, 0.0f, 2.0f});
  police->Max_dist = 2.0f;
  police->Delta_speedPolice = -WorldMoover::MinVal();  // the police hold their place
  struct Case {
    float z;
    bool caught;
  } cases[] = {{0.9499f, false}, {0.95f, true}};
  start();
  ASSERT_FLOAT_EQ(police->Min_Max, 1.0f);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.z);
    police->setEnabled(true);
    police->needPolice.z = c.z;
    ride(0.0f, 1);
    EXPECT_EQ(police->PoliceDist, c.z);
    EXPECT_EQ(police->enabled(), !c.caught);
  }
}

TEST_F(PoliceBackTest, TheVehicleFollowsSidewaysAndMovesAtMostItsTopSpeed) {
  start();
  police->Player->node().setLocalPosition({4.0f, 0.0f, 0.0f});
  ride(0.0f, 1);
  EXPECT_FLOAT_EQ(police->needPolice.x, 0.5f + (4.0f - 0.5f) * 0.5f);
  const glm::vec3 moved = police->PoliceMan->node().localPosition() - glm::vec3(0.5f, 0, -10.0f);
  EXPECT_NEAR(glm::length(moved), 0.5f, 1e-5f);
}

}  // namespace
}  // namespace orbek
