#include <algorithm>
#include <optional>

#include <gtest/gtest.h>

#include "PhysicsScene.h"

namespace orbek {
namespace {

using testing::addBox;
using testing::addCapsule;
using testing::Kind;
using testing::logOf;

// A box collider (with a ContactLog) on a new child of `parent`, at `local`.
SceneObject& addChildBox(Engine& engine, SceneObject& parent, const std::string& name,
                         const glm::vec3& local, bool trigger = false,
                         const glm::vec3& size = glm::vec3(1.0f)) {
  SceneObject& child = engine.createObject(name);
  child.node().setParent(&parent.node(), false);
  child.node().setLocalPosition(local);
  child.addComponent<testing::ContactLog>();
  auto* box = child.addComponent<BoxCollider>();
  box->setSize(size);
  box->setTrigger(trigger);
  return child;
}

bool isPartOf(const Rigidbody& body, const SceneObject& holder) {
  const auto& parts = body.parts();
  return std::find(parts.begin(), parts.end(), holder.getComponent<BoxCollider>()) != parts.end();
}

// An avatar's body (weightless, its own box at z = 10) with a hand two levels below it, whose
// face a ray along +z from x = 3 meets at 9.5.
class HandUnderBody : public ::testing::Test {
 protected:
  HandUnderBody()
      : avatar(addBox(engine, "Avatar", Kind::Floating, {0.0f, 0.0f, 10.0f})),
        arm(engine.createObject("Arm")),
        hand((arm.node().setParent(&avatar.node(), false),
              arm.node().setLocalPosition({1.0f, 0.0f, 0.0f}),
              addChildBox(engine, arm, "Hand", {2.0f, 0.0f, 0.0f}))),
        body(*avatar.getComponent<Rigidbody>()) {}

  std::optional<RaycastHit> castAtHand() {
    return engine.system<PhysicsWorld>().raycast({3.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, 50.0f);
  }
  // The cast brings the physics up to date with the nodes first.
  void expectHandIsPart(float distance) {
    const std::optional<RaycastHit> hit = castAtHand();
    EXPECT_TRUE(isPartOf(body, hand));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object, &hand);
    EXPECT_EQ(hit->collider, hand.getComponent<BoxCollider>());
    EXPECT_EQ(hit->rigidbody, &body);
    EXPECT_NEAR(hit->distance, distance, 1e-3f);
  }

  Engine engine;
  SceneObject& avatar;
  SceneObject& arm;
  SceneObject& hand;
  Rigidbody& body;
};

TEST_F(HandUnderBody, AChildColliderJoinsAndLeavesItsBody) {
  BoxCollider& box = *hand.getComponent<BoxCollider>();
  SCOPED_TRACE("added under the body");
  expectHandIsPart(9.5f);

  box.setEnabled(false);
  EXPECT_FALSE(isPartOf(body, hand));
  EXPECT_FALSE(castAtHand());
  box.setEnabled(true);
  expectHandIsPart(9.5f);

  // Moved relative to the body, by its own node and by the node between: seen at once.
  hand.node().setLocalPosition({2.0f, 0.0f, 2.0f});
  expectHandIsPart(11.5f);
  arm.node().setLocalPosition({1.0f, 0.0f, -1.0f});
  expectHandIsPart(10.5f);

  // Taken out from under the body: scenery of its own, where it is.
  hand.node().setParent(nullptr);
  std::optional<RaycastHit> hit = castAtHand();
  EXPECT_FALSE(isPartOf(body, hand));
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->object, &hand);
  EXPECT_EQ(hit->rigidbody, nullptr);
  hand.node().setParent(&arm.node());
  expectHandIsPart(10.5f);

  // The body switched off leaves the hand as scenery; switched on, it takes it back.
  body.setEnabled(false);
  EXPECT_FALSE(isPartOf(body, hand));
  hit = castAtHand();
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->rigidbody, nullptr);
  body.setEnabled(true);
  expectHandIsPart(10.5f);

  // A body of its own in between takes the hand from the avatar.
  auto* armBody = arm.addComponent<Rigidbody>();
  armBody->setUseGravity(false);
  EXPECT_FALSE(isPartOf(body, hand));
  EXPECT_TRUE(isPartOf(*armBody, hand));
  EXPECT_EQ(castAtHand()->rigidbody, armBody);
}

TEST_F(HandUnderBody, TheWholeShapeFallsAndLandsAsOneBody) {
  addBox(engine, "Floor", Kind::Scenery, {0.0f, -0.5f, 10.0f}, {20.0f, 1.0f, 20.0f});
  body.setUseGravity(true);
  avatar.node().setPosition({0.0f, 5.0f, 10.0f});
  arm.node().setLocalPosition({0.0f, 0.0f, 0.0f});
  hand.node().setLocalPosition({0.0f, -2.0f, 0.0f});  // hangs below the body's own box
  engine.runPhysicsSteps(200);
  // The hand stands on the floor and holds the body up.
  EXPECT_NEAR(hand.node().position().y, 0.5f, 0.05f);
  EXPECT_NEAR(avatar.node().position().y, 2.5f, 0.05f);
}

// The physics remembers what hangs below a node that keeps moving (a car driving along the
// street); a collider that comes below it, or comes back, later still rides with it.
TEST(ChildCollider, AColliderThatComesBelowAMovingNodeLaterMovesWithIt) {
  enum class Change { AddedToAChild, SwitchedOffAndOn, ObjectAddedBelow, ChildActivated };
  const Change changes[] = {Change::AddedToAChild, Change::SwitchedOffAndOn,
                            Change::ObjectAddedBelow, Change::ChildActivated};
  for (const Change change : changes) {
    SCOPED_TRACE(static_cast<int>(change));
    Engine engine;
    // Beside a ray along +z from the origin until the last move puts it in the way.
    SceneObject& car = engine.createObject("Car");
    car.node().setPosition({3.0f, 0.0f, 30.0f});
    SceneObject& wheel = engine.createObject("Wheel");
    wheel.node().setParent(&car.node(), false);
    SceneObject* late = &wheel;
    if (change == Change::SwitchedOffAndOn || change == Change::ChildActivated)
      wheel.addComponent<BoxCollider>();
    if (change == Change::ChildActivated)
      wheel.setActive(false);
    const auto drive = [&] {
      for (int i = 0; i < 3; ++i) {
        car.node().translate({0.0f, 0.0f, -1.0f});
        engine.runPhysicsSteps(1);
      }
    };
    drive();
    if (change == Change::SwitchedOffAndOn)
      wheel.getComponent<BoxCollider>()->setEnabled(false);
    drive();
    switch (change) {
      case Change::AddedToAChild:
        wheel.addComponent<BoxCollider>();
        break;
      case Change::SwitchedOffAndOn:
        wheel.getComponent<BoxCollider>()->setEnabled(true);
        break;
      case Change::ObjectAddedBelow:
        late = &addChildBox(engine, wheel, "Bumper", glm::vec3(0.0f));
        break;
      case Change::ChildActivated:
        wheel.setActive(true);
        break;
    }
    drive();
    car.node().translate({-3.0f, 0.0f, 0.0f});
    engine.runPhysicsSteps(1);
    const std::optional<RaycastHit> hit =
        engine.system<PhysicsWorld>().raycast(glm::vec3(0.0f), {0.0f, 0.0f, 1.0f}, 100.0f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object, late);
    EXPECT_NEAR(hit->distance, 20.5f, 1e-3f);
  }
}

TEST(ChildCollider, AKinematicSweeperReportsTheCollisionOnTheBladeThatHitIt) {
  Engine engine;
  SceneObject& sweeper = engine.createObject("Sweeper");
  sweeper.addComponent<testing::ContactLog>();
  sweeper.node().setPosition({-4.0f, 0.0f, 0.0f});
  sweeper.addComponent<Rigidbody>()->setKinematic(true);
  SceneObject& blade = addChildBox(engine, sweeper, "Blade", {0.0f, 0.0f, 0.0f});
  SceneObject& handle = addChildBox(engine, sweeper, "Handle", {0.0f, 3.0f, 0.0f});
  SceneObject& crate = addBox(engine, "Crate", Kind::Floating, {0.0f, 0.0f, 0.0f});
  for (int step = 0; step < 20; ++step) {
    sweeper.node().translate({0.2f, 0.0f, 0.0f});
    engine.runPhysicsSteps(1);
  }
  ASSERT_EQ(logOf(blade).collisions.size(), 1u);
  EXPECT_EQ(logOf(blade).collisions[0].collider, crate.getComponent<BoxCollider>());
  EXPECT_EQ(logOf(blade).collisions[0].contactPoints()[0].thisCollider,
            blade.getComponent<BoxCollider>());
  ASSERT_EQ(logOf(crate).collisions.size(), 1u);
  const Collision& toCrate = logOf(crate).collisions[0];
  EXPECT_EQ(toCrate.collider, blade.getComponent<BoxCollider>());
  EXPECT_EQ(toCrate.object, &blade);
  EXPECT_EQ(toCrate.rigidbody, sweeper.getComponent<Rigidbody>());
  EXPECT_GT(crate.getComponent<Rigidbody>()->velocity().x, 0.5f);  // pushed away
  EXPECT_TRUE(logOf(sweeper).collisions.empty());  // it holds no collider of its own
  EXPECT_TRUE(logOf(handle).collisions.empty());
}

TEST(ChildCollider, TheCapsuleHitsAPartAndNamesIt) {
  Engine engine;
  SceneObject& car = engine.createObject("Car");
  car.node().setPosition({0.0f, 1.0f, 5.0f});
  car.addComponent<Rigidbody>()->setKinematic(true);
  SceneObject& bumper = addChildBox(engine, car, "Bumper", {0.0f, 0.0f, -1.0f});
  SceneObject& player = addCapsule(engine, {0.0f, 1.0f, 0.0f});
  player.getComponent<CharacterController>()->Move({0.0f, 0.0f, 5.0f});
  ASSERT_EQ(logOf(player).hits.size(), 1u);
  const ControllerHit& hit = logOf(player).hits[0];
  EXPECT_EQ(hit.collider, bumper.getComponent<BoxCollider>());
  EXPECT_EQ(hit.object, &bumper);
  EXPECT_EQ(hit.rigidbody, car.getComponent<Rigidbody>());
  EXPECT_NEAR(player.node().position().z, 3.0f, 0.05f);  // stopped at the bumper's face
}

// A bonus: a kinematic body with a pickup trigger on a child, entered by whatever comes in,
// or carried by its body onto something standing still (a dynamic body long at rest sleeps).
TEST(ChildCollider, ATriggerUnderAKinematicBodyIsEnteredAndReportsOnItsOwnObject) {
  struct Case {
    const char* what;
    bool capsule;
    Kind kind;
    bool bonusMoves;  // the bonus comes to the visitor instead
  };
  const Case cases[] = {
      {"capsule walks in", true, Kind::Scenery, false},
      {"kinematic body moved in", false, Kind::Kinematic, false},
      {"dynamic body moved in", false, Kind::Floating, false},
      {"bonus carried onto the capsule", true, Kind::Scenery, true},
      {"bonus carried onto a dynamic body", false, Kind::Floating, true},
  };
  const glm::vec3 bonusAt{0.0f, 1.0f, 0.0f};
  const glm::vec3 away{-6.0f, 1.0f, 0.0f};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Engine engine;
    SceneObject& bonus = engine.createObject("Bonus");
    bonus.addComponent<testing::ContactLog>();
    bonus.node().setPosition(c.bonusMoves ? away : bonusAt);
    bonus.addComponent<Rigidbody>()->setKinematic(true);
    SceneObject& pickup =
        addChildBox(engine, bonus, "Pickup", {0.0f, 0.0f, 0.0f}, true, glm::vec3(2.0f));
    const glm::vec3 visitorStart = c.bonusMoves ? bonusAt : away;
    SceneObject& visitor = c.capsule
                               ? addCapsule(engine, visitorStart, 1.0f, 0.4f)
                               : addBox(engine, "Visitor", c.kind, visitorStart, glm::vec3(0.5f));
    engine.runPhysicsSteps(c.bonusMoves ? 200 : 2);
    EXPECT_TRUE(logOf(pickup).triggers.empty());
    if (c.bonusMoves)
      bonus.node().setPosition(bonusAt);
    else if (c.capsule)
      visitor.getComponent<CharacterController>()->Move(bonusAt - away);
    else
      visitor.node().setPosition(bonusAt);
    engine.runPhysicsSteps(3);
    ASSERT_EQ(logOf(pickup).triggers.size(), 1u);
    EXPECT_EQ(logOf(pickup).triggers[0], visitor.getComponent<Collider>());
    ASSERT_EQ(logOf(visitor).triggers.size(), 1u);
    EXPECT_EQ(logOf(visitor).triggers[0], pickup.getComponent<BoxCollider>());
    EXPECT_EQ(logOf(visitor).triggers[0]->attachedRigidbody(), bonus.getComponent<Rigidbody>());
    EXPECT_TRUE(logOf(bonus).triggers.empty());
  }
}

}  // namespace
}  // namespace orbek
