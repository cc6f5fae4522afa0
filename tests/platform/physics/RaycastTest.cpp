/*
 * Casts rays down a fixed row of boxes and checks which one is reported, at what distance and with
 * what normal. A fixture builds the row afresh for each test, and its cast helper sends the ray
 * from the origin. The tests then vary the reach, switch a collider, or move a box by its parent
 * and step the physics before casting again.
 */
#include <optional>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include "PhysicsScene.h"

namespace orbek {
namespace {

using testing::addBox;
using testing::Kind;

// Along +z from the origin: a trigger gate whose face is at 2.5, a near crate at 4.5 (a
// dynamic body, held weightless) and a far wall at 9.5.
class Ray : public ::testing::Test {
 protected:
  Ray()
      : gate(addBox(engine, "Gate", Kind::Trigger, {0.0f, 0.0f, 3.0f})),
        crate(addBox(engine, "Crate", Kind::Floating, {0.0f, 0.0f, 5.0f})),
        wall(addBox(engine, "Wall", Kind::Scenery, {0.0f, 0.0f, 10.0f}, {10.0f, 10.0f, 1.0f})) {}

  // The direction is deliberately 2 long: distances must still come back in world units, so the
  // crate is at 4.5 and not at 2.25.
  std::optional<RaycastHit> cast(float maxDistance, bool hitTriggers = false) {
    return engine.system<PhysicsWorld>().raycast(glm::vec3(0.0f), {0.0f, 0.0f, 2.0f}, maxDistance,
                                                 hitTriggers);
  }

  // Must stay declared above the references, since members are initialised in this order and
  // addBox needs a live engine.
  Engine engine;
  SceneObject& gate;
  SceneObject& crate;
  SceneObject& wall;
};

TEST_F(Ray, HitsTheNearestColliderAndMissesBeyondTheMaximumDistance) {
  struct Case {
    float maxDistance;
    bool hitTriggers;
    const char* expected;  // nullptr: no hit
    float distance;
  };
  // The reaches lie 0.1 to either side of the crate's face at 4.5, and 0.1 short of the gate's at
  // 2.5. Without triggers the ray goes through the gate to the crate.
  const Case cases[] = {
      {100.0f, false, "Crate", 4.5f}, {4.6f, false, "Crate", 4.5f}, {4.4f, false, nullptr, 0},
      {100.0f, true, "Gate", 2.5f},   {2.4f, true, nullptr, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.maxDistance << (c.hitTriggers ? " with triggers" : ""));
    const std::optional<RaycastHit> hit = cast(c.maxDistance, c.hitTriggers);
    if (!c.expected) {
      EXPECT_FALSE(hit);
      continue;
    }
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object->name(), c.expected);
    EXPECT_EQ(hit->collider, hit->object->getComponent<BoxCollider>());
    EXPECT_NEAR(hit->distance, c.distance, 1e-4f);
    EXPECT_NEAR(hit->point.z, c.distance, 1e-4f);
    EXPECT_NEAR(glm::dot(hit->normal, glm::vec3(0.0f, 0.0f, -1.0f)), 1.0f, 1e-4f);
  }
  EXPECT_EQ(cast(100.0f)->rigidbody, crate.getComponent<Rigidbody>());
}

// No step is run after either switch, so the cast itself has to notice the change.
TEST_F(Ray, SwitchingACollidersOffOrOnCountsAtOnce) {
  crate.getComponent<BoxCollider>()->setEnabled(false);
  EXPECT_EQ(cast(100.0f)->object, &wall);
  crate.getComponent<BoxCollider>()->setEnabled(true);
  EXPECT_EQ(cast(100.0f)->object, &crate);
}

TEST_F(Ray, CollidersFollowTheirNodesEachStep) {
  struct Case {
    Kind kind;
    const char* what;
  };
  const Case cases[] = {{Kind::Scenery, "scenery"}, {Kind::Kinematic, "kinematic body"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The small box has its face at 1.4, nearer than the crate, so it is hit first until it is
    // moved.
    SceneObject& mover = addBox(engine, "Mover", c.kind, {0.0f, 0.0f, 1.5f}, glm::vec3(0.2f));
    engine.runPhysicsSteps(1);
    ASSERT_EQ(cast(100.0f)->object, &mover);
    // Moved by its parent: it follows in the next step.
    SceneObject& carrier = engine.createObject("Carrier");
    mover.node().setParent(&carrier.node());
    // The carrier started at the origin, so this puts the mover at 7.5, hidden behind the crate.
    // At -6 it is at -4.5, behind the start of the ray.
    carrier.node().setPosition({0.0f, 0.0f, 6.0f});
    engine.runPhysicsSteps(1);
    EXPECT_EQ(cast(100.0f)->object, &crate);
    carrier.node().setPosition({0.0f, 0.0f, -6.0f});
    engine.runPhysicsSteps(1);
    EXPECT_EQ(cast(100.0f)->object, &crate);
    engine.destroy(carrier);
    EXPECT_EQ(cast(100.0f)->object, &crate);
  }
}

}  // namespace
}  // namespace orbek
