#include "world/WorldMoover.h"

#include <gtest/gtest.h>

#include "platform/physics/CharacterController.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Node.h"
#include "platform/scene/SceneObject.h"

namespace orbek {
namespace {

// The player's capsule, moved by hand between physics steps, and the mover measuring it.
class WorldMooverTest : public ::testing::Test {
 protected:
  WorldMooverTest() {
    player = &engine.createObject("Player");
    capsule = player->addComponent<CharacterController>();
    SceneObject& world = engine.createObject("World");
    world.setActive(false);
    mover = world.addComponent<WorldMoover>();
    mover->ChCo = capsule;
    world.setActive(true);
  }
  // Moves the capsule forward by `dz` before each of `n` physics steps.
  void ride(float dz, int n) {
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

}  // namespace
}  // namespace orbek
