/*
 * Checks which trigger entries and collisions are reported, how often and to whom, by placing
 * objects, running physics steps and reading the ContactLog on each side. Reports come out of the
 * steps, so moving an object shows in a log only after runPhysicsSteps. Logs are never cleared
 * here, so the expected counts are running totals. Reports go to both objects of a pair, and the
 * last test changes the world from within a handler to see which of those still due are delivered.
 */
#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include "PhysicsScene.h"

namespace orbek {
namespace {

using testing::addBox;
using testing::addCapsule;
using testing::ContactLog;
using testing::Kind;
using testing::logOf;

// The trigger areas are 2 wide and centred on kInside, so they span x from -1 to 1. A visitor at x
// = -5 is well clear of them.
constexpr glm::vec3 kOutside{-5.0f, 1.0f, 0.0f};
constexpr glm::vec3 kInside{0.0f, 1.0f, 0.0f};

// Something that can go in and out of a trigger: a box of some kind moved by its node, or the
// capsule moved with Move.
struct Visitor {
  // Both references point at things that live in the engine, so a Visitor must not be used after
  // its engine is gone.
  SceneObject& object;
  Collider& collider;
  // Move takes a displacement, not a target, so the capsule's present centre is subtracted: from x
  // = -5 to x = 0 it is asked to move by +5.
  void goTo(const glm::vec3& at) {
    if (auto* capsule = object.getComponent<CharacterController>())
      capsule->Move(at - capsule->worldCenter());
    else
      object.node().setPosition(at);
  }
};

// For a capsule the kind is ignored, so the capsule row in the table below may hold any value
// there.
Visitor makeVisitor(Engine& engine, bool capsule, Kind kind) {
  SceneObject& object = capsule ? addCapsule(engine, kOutside, 1.0f, 0.4f)
                                : addBox(engine, "Visitor", kind, kOutside, glm::vec3(0.5f));
  return {object, *object.getComponent<Collider>()};
}

TEST(TriggerEntry, FiresOncePerEntryOnBothSides) {
  struct Case {
    const char* what;
    bool capsule;
    Kind kind;
    bool visitorIsTrigger;
    size_t entriesPerVisit;
  };
  const Case cases[] = {
      {"kinematic body", false, Kind::Kinematic, false, 1},
      {"dynamic body", false, Kind::Floating, false, 1},
      {"capsule", true, Kind::Scenery, false, 1},
      {"trigger carried by a body", false, Kind::Kinematic, true, 1},
      {"scenery box", false, Kind::Scenery, false, 0},  // scenery does not enter scenery
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Engine engine;
    SceneObject& area = addBox(engine, "Area", Kind::Trigger, {0.0f, 1.0f, 0.0f}, glm::vec3(2.0f));
    Visitor visitor = makeVisitor(engine, c.capsule, c.kind);
    if (c.visitorIsTrigger)
      visitor.object.getComponent<BoxCollider>()->setTrigger(true);
    Collider& areaCollider = *area.getComponent<BoxCollider>();
    for (size_t visit = 1; visit <= 2; ++visit) {
      visitor.goTo(kInside);
      engine.runPhysicsSteps(5);  // staying inside adds nothing
      visitor.goTo(kOutside);
      engine.runPhysicsSteps(2);
      // Counted after the visitor has left, so a report on leaving would show up as a surplus.
      // With one entry per visit the totals are 1 and then 2.
      EXPECT_EQ(logOf(area).triggers.size(), visit * c.entriesPerVisit);
      EXPECT_EQ(logOf(visitor.object).triggers.size(), visit * c.entriesPerVisit);
    }
    // The scenery row leaves both logs empty, and front() on an empty vector is undefined.
    if (c.entriesPerVisit) {
      EXPECT_EQ(logOf(area).triggers.front(), &visitor.collider);
      EXPECT_EQ(logOf(visitor.object).triggers.front(), &areaCollider);
    }
    // A trigger hears of entries only, even when the visitor is a solid dynamic body.
    EXPECT_TRUE(logOf(area).collisions.empty());
  }
}

// Nothing moves in this test. Switching the collider off must end the overlap, so that switching
// it on again counts as a new entry and takes the total from 1 to 2.
TEST(TriggerEntry, ASwitchedOnColliderAlreadyInsideEntersAgain) {
  Engine engine;
  SceneObject& area = addBox(engine, "Area", Kind::Trigger, kInside, glm::vec3(2.0f));
  SceneObject& piece = addBox(engine, "Piece", Kind::Kinematic, kInside, glm::vec3(0.5f));
  engine.runPhysicsSteps(2);
  ASSERT_EQ(logOf(area).triggers.size(), 1u);
  piece.getComponent<BoxCollider>()->setEnabled(false);
  engine.runPhysicsSteps(2);
  piece.getComponent<BoxCollider>()->setEnabled(true);
  engine.runPhysicsSteps(2);
  EXPECT_EQ(logOf(area).triggers.size(), 2u);
}

// What the capsule carries (a rider's bones, areas around the rider) is no business of the
// capsule's while it is carried, and Bullet does no contact maths for it; carried off while
// still inside the capsule, it meets the capsule in the very next step. A dynamic body the
// capsule carries is still pushed out of it.
TEST(CarriedByTheCapsule, NothingIsWorkedOutUntilCarriedOffThenItMeetsTheCapsuleAtOnce) {
  struct Case {
    const char* what;
    Kind kind;
    bool pushedOut;
  };
  const Case cases[] = {
      {"trigger", Kind::Trigger, false},
      {"kinematic body", Kind::Kinematic, false},
      {"dynamic body", Kind::Floating, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Engine engine;
    SceneObject& player = addCapsule(engine, kInside, 2.0f, 0.5f);
    SceneObject& carried = addBox(engine, "Carried", c.kind, kInside, glm::vec3(0.4f));
    carried.node().setParent(&player.node());
    // Box and capsule share a centre, so they overlap deeply through all five steps, and only the
    // parent link can keep the pair quiet.
    engine.runPhysicsSteps(5);
    EXPECT_TRUE(logOf(player).triggers.empty());
    EXPECT_TRUE(logOf(player).collisions.empty());
    const float pushed = glm::distance(carried.node().position(), kInside);
    if (c.pushedOut) {
      EXPECT_GT(pushed, 0.05f);
      // The dynamic body has been worked on by the solver and pushed away, so the checks for an
      // untouched pair below do not apply to it.
      continue;
    }
    EXPECT_FLOAT_EQ(pushed, 0.0f);
    const btDispatcher& dispatcher = *engine.system<PhysicsWorld>().bullet().getDispatcher();
    // Bullet keeps the contact points of a pair in a manifold held by the dispatcher. Empty logs
    // alone would also fit contacts that were worked out and then thrown away; a count of zero
    // rules that out.
    EXPECT_EQ(dispatcher.getNumManifolds(), 0) << "contact maths for a carried pair";
    carried.node().setParent(nullptr);
    engine.runPhysicsSteps(1);
    // The sum leaves open which list gets the report and pins down only that exactly one arrives
    // after a single step.
    EXPECT_EQ(logOf(player).triggers.size() + logOf(player).collisions.size(), 1u);
  }
}

TEST(Collision, BeginsOnceOnBothObjectsWithPointsAndTheOtherCollider) {
  Engine engine;
  SceneObject& floor = addBox(engine, "Floor", Kind::Scenery, {0.0f, -0.5f, 0.0f}, {20, 1, 20});
  SceneObject& box = addBox(engine, "Box", Kind::Dynamic, {0.0f, 2.0f, 0.0f});
  engine.runPhysicsSteps(150);  // falls, bounces a little, comes to rest

  // The small bounces on landing must not count as new collisions: one fall gives one report.
  ASSERT_EQ(logOf(box).collisions.size(), 1u);
  const Collision& onBox = logOf(box).collisions[0];
  EXPECT_EQ(onBox.collider, floor.getComponent<BoxCollider>());
  EXPECT_EQ(onBox.object, &floor);
  EXPECT_EQ(onBox.rigidbody, nullptr);
  ASSERT_GT(onBox.contactCount, 0u);
  for (const ContactPoint& p : onBox.contactPoints()) {
    // Normals point towards the object that gets the report: up out of the floor for the box, and
    // down for the floor further below. The floor's top is at y = 0, as its centre is at -0.5 and
    // it is 1 high.
    EXPECT_NEAR(glm::dot(p.normal, glm::vec3(0.0f, 1.0f, 0.0f)), 1.0f, 1e-3f);
    EXPECT_NEAR(p.point.y, 0.0f, 0.01f);
    EXPECT_EQ(p.otherCollider, onBox.collider);
  }

  ASSERT_EQ(logOf(floor).collisions.size(), 1u);
  const Collision& onFloor = logOf(floor).collisions[0];
  EXPECT_EQ(onFloor.collider, box.getComponent<BoxCollider>());
  EXPECT_EQ(onFloor.rigidbody, box.getComponent<Rigidbody>());
  // Must stop the test on a mismatch: together with the check above that the box's count is over
  // zero, it makes reading contacts[0] valid.
  ASSERT_EQ(onFloor.contactCount, onBox.contactCount);
  EXPECT_NEAR(glm::dot(onFloor.contacts[0].normal, glm::vec3(0.0f, -1.0f, 0.0f)), 1.0f, 1e-3f);
}

TEST(Collision, ABoxThatFellAsleepOnTheFloorBeginsNoContactWhenWoken) {
  Engine engine;
  SceneObject& floor = addBox(engine, "Floor", Kind::Scenery, {0.0f, -0.5f, 0.0f}, {10, 1, 10});
  SceneObject& box = addBox(engine, "Box", Kind::Dynamic, {0.0f, 1.0f, 0.0f});
  auto& body = *box.getComponent<Rigidbody>();
  engine.runPhysicsSteps(300);
  // Has to hold for the rest to mean anything. If a sleeping pair were taken for a parted one,
  // waking the box would begin a second contact and the count would be 2.
  ASSERT_FALSE(body.bullet().isActive());  // asleep
  EXPECT_EQ(logOf(box).collisions.size(), 1u);
  body.wake();
  engine.runPhysicsSteps(20);
  EXPECT_EQ(logOf(box).collisions.size(), 1u);
  EXPECT_EQ(logOf(floor).collisions.size(), 1u);
  // Lifted and dropped again: a new contact.
  box.node().setPosition({0.0f, 1.0f, 0.0f});
  // Put back at y = 1, the box has its underside 0.5 above the floor, so the old contact ends
  // before it lands again.
  engine.runPhysicsSteps(60);
  EXPECT_EQ(logOf(box).collisions.size(), 2u);
}

TEST(Collision, AKinematicBodyTouchingSceneryBeginsAContactEachTime) {
  Engine engine;
  SceneObject& crate = addBox(engine, "Crate", Kind::Scenery, {0.0f, 1.0f, 2.0f});
  SceneObject& hand =
      addBox(engine, "R_Hand", Kind::Kinematic, {0.0f, 1.0f, 0.0f}, glm::vec3(0.3f));
  // A switched-off component still hears of contacts (a used breakable object still reacts).
  logOf(crate).setEnabled(false);
  for (size_t touch = 1; touch <= 2; ++touch) {
    hand.node().setPosition({0.0f, 1.0f, 1.45f});  // into the crate's face at 1.5
    // At z = 1.45 the hand, 0.3 deep, reaches from 1.30 to 1.60, which is 0.1 into the crate.
    // Three steps of contact must still give one report; the two steps spent away let the contact
    // end, so the next touch counts anew.
    engine.runPhysicsSteps(3);
    hand.node().setPosition({0.0f, 1.0f, 0.0f});
    engine.runPhysicsSteps(2);
    ASSERT_EQ(logOf(crate).collisions.size(), touch);
    ASSERT_EQ(logOf(hand).collisions.size(), touch);
  }
  EXPECT_EQ(logOf(crate).collisions[0].object, &hand);
  EXPECT_EQ(logOf(hand).collisions[0].object, &crate);
}

// What a trigger's handler may do to the world while reports are being delivered.
enum class Reaction { SwitchOffItsCollider, DeactivateItsObject, DestroyTheVisitor };

class Reacting : public Component {
 public:
  explicit Reacting(Reaction reaction) : reaction_(reaction) {}
  // Runs in the middle of delivery, while the second visitor's entry and the visitors' own reports
  // may still be waiting.
  void onTriggerEnter(Collider& other) override {
    switch (reaction_) {
      case Reaction::SwitchOffItsCollider:
        object().getComponent<BoxCollider>()->setEnabled(false);
        break;
      case Reaction::DeactivateItsObject:
        object().setActive(false);
        break;
      case Reaction::DestroyTheVisitor:
        engine().destroy(other.object());
        break;
    }
  }

 private:
  Reaction reaction_;
};

TEST(TriggerEntry, HandlersMayTakeCollidersAwayWhileReportsAreDue) {
  struct Case {
    Reaction reaction;
    size_t entriesSeenByTheTrigger;
    size_t entriesSeenByTheVisitors;
  };
  // Two entries are due, each to be told to the area and to a visitor. When the area's collider
  // goes during the first, the second entry and both visitors' reports are dropped. When the
  // handler destroys the visitor instead, the area is still there to hear of the other one, hence
  // 2.
  const Case cases[] = {
      {Reaction::SwitchOffItsCollider, 1, 0},
      {Reaction::DeactivateItsObject, 1, 0},
      {Reaction::DestroyTheVisitor, 2, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.reaction));
    Engine engine;
    SceneObject& area = addBox(engine, "Area", Kind::Trigger, kInside, glm::vec3(2.0f));
    area.addComponent<Reacting>(c.reaction);
    // The visitors span z from 0.15 to 0.65 and from -0.65 to -0.15, so both lie inside the area
    // without touching each other.
    SceneObject& first =
        addBox(engine, "First", Kind::Kinematic, {0.0f, 1.0f, 0.4f}, glm::vec3(0.5f));
    SceneObject& second =
        addBox(engine, "Second", Kind::Kinematic, {0.0f, 1.0f, -0.4f}, glm::vec3(0.5f));
    const ContactLog& firstLog = logOf(first);
    const ContactLog& secondLog = logOf(second);
    engine.runPhysicsSteps(1);  // both enter in the same step
    EXPECT_EQ(logOf(area).triggers.size(), c.entriesSeenByTheTrigger);
    // The visitors' logs went with their objects, so the references taken above must not be read
    // here; looking the objects up by name is what remains.
    if (c.reaction == Reaction::DestroyTheVisitor) {
      EXPECT_EQ(engine.findObject("First"), nullptr);
      EXPECT_EQ(engine.findObject("Second"), nullptr);
    } else {
      EXPECT_EQ(firstLog.triggers.size() + secondLog.triggers.size(), c.entriesSeenByTheVisitors);
    }
    // Further steps must not bring out a report that was dropped, nor count the same entries
    // again.
    engine.runPhysicsSteps(2);
    EXPECT_EQ(logOf(area).triggers.size(), c.entriesSeenByTheTrigger);
  }
}

}  // namespace
}  // namespace orbek
