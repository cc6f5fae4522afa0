/*
 * Drives a character capsule through Move and checks where it ends up and which hits its log
 * hears. Hits arrive before Move returns, so the tests read the log straight after the call,
 * without a physics step. The fixture gives each test a fresh engine, capsule and wall; within a
 * test the hits pile up until the log is cleared. The last test builds its own engines, because
 * its handler changes the world while hits are being delivered.
 */
#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include "PhysicsScene.h"
#include "platform/core/Maths.h"

namespace orbek {
namespace {

using testing::addBox;
using testing::addCapsule;
using testing::ContactLog;
using testing::Kind;
using testing::logOf;

// A capsule of height 2 and radius 0.5 standing at the origin (centre at y = 1), and a wall
// whose face is at z = 1.5. The capsule's way is its own: no floor to touch.
class CapsuleMove : public ::testing::Test {
 protected:
  CapsuleMove()
      : player(addCapsule(engine, {0.0f, 1.0f, 0.0f})),
        wall(addBox(engine, "Wall", Kind::Scenery, {0.0f, 1.0f, 2.0f}, {20.0f, 4.0f, 1.0f})),
        capsule(*player.getComponent<CharacterController>()),
        log(logOf(player)) {}

  Collider* wallCollider() const { return wall.getComponent<BoxCollider>(); }

  // Must stay the first member: C++ initialises members in declaration order, and the references
  // below are bound to objects created in this engine.
  Engine engine;
  SceneObject& player;
  SceneObject& wall;
  CharacterController& capsule;
  ContactLog& log;
};

// Closest the capsule's centre may come to the wall's face: its radius plus the skin.
constexpr float kNearestZ = 1.5f - 0.5f - 0.01f;

TEST_F(CapsuleMove, SlidesAlongAWallOrStopsAtItWithOneHitPerMove) {
  struct Case {
    glm::vec3 step;
    float expectedX;
  };
  const Case cases[] = {
      {{0.1f, 0.0f, 0.5f}, 1.0f},    // slanting into the wall: slides along it
      {{0.0f, 0.0f, 0.5f}, 0.0f},    // head on: stops
      {{-0.2f, 0.0f, 0.3f}, -2.0f},  // slanting the other way
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expectedX);
    player.node().setPosition({0.0f, 1.0f, 0.0f});
    int touchingMoves = 0;
    for (int move = 0; move < 10; ++move) {
      log.hits.clear();
      capsule.Move(c.step);
      ASSERT_LE(log.hits.size(), 1u);
      if (log.hits.empty()) {
        // Moves without a hit are allowed only during the approach. After the first touch, a miss
        // would mean the capsule had drifted off the wall or lost its contact.
        ASSERT_EQ(touchingMoves, 0) << "a move along the wall touches it every time";
        continue;
      }
      ++touchingMoves;
      const ControllerHit& hit = log.hits[0];
      EXPECT_EQ(hit.collider, wallCollider());
      EXPECT_EQ(hit.object, &wall);
      EXPECT_EQ(hit.controller, &capsule);
      EXPECT_NEAR(glm::dot(hit.normal, glm::vec3(0.0f, 0.0f, -1.0f)), 1.0f, 1e-4f);
      EXPECT_NEAR(hit.point.z, 1.5f, 1e-3f);
      // The reported direction is that of the step asked for, not of the slide along the wall that
      // comes of it.
      EXPECT_NEAR(glm::dot(hit.moveDirection, glm::normalize(c.step)), 1.0f, 1e-5f);
    }
    EXPECT_GT(touchingMoves, 5);
    const glm::vec3 at = player.node().position();
    EXPECT_NEAR(at.x, c.expectedX, 1e-3f);
    EXPECT_NEAR(at.y, 1.0f, 1e-4f);
    EXPECT_LE(at.z, kNearestZ + 1e-4f);
    EXPECT_GE(at.z, kNearestZ - 0.01f);
  }
}

TEST_F(CapsuleMove, InACornerEachTouchedColliderIsReportedOnce) {
  SceneObject& side =
      addBox(engine, "Side", Kind::Scenery, {2.0f, 1.0f, 0.0f}, {1.0f, 4.0f, 20.0f});
  // The side box's face is at x = 1.5, as far off as the wall's, so the diagonal step runs into
  // both within one Move.
  capsule.Move({3.0f, 0.0f, 3.0f});
  ASSERT_EQ(log.hits.size(), 2u);
  EXPECT_NE(log.hits[0].collider, log.hits[1].collider);
  for (const ControllerHit& hit : log.hits) {
    const glm::vec3 outOfSurface =
        hit.object == &side ? glm::vec3(-1.0f, 0.0f, 0.0f) : glm::vec3(0.0f, 0.0f, -1.0f);
    EXPECT_NEAR(glm::dot(hit.normal, outOfSurface), 1.0f, 1e-3f) << hit.object->name();
  }
  const glm::vec3 at = player.node().position();
  EXPECT_NEAR(at.x, 1.5f - 0.5f - 0.01f, 0.011f);
  EXPECT_NEAR(at.z, kNearestZ, 0.011f);
}

TEST_F(CapsuleMove, PassesTriggersAndWhatItCarries) {
  addBox(engine, "Gate", Kind::Trigger, {0.0f, 1.0f, -2.0f}, {4.0f, 4.0f, 0.5f});
  SceneObject& hand =
      addBox(engine, "R_Hand", Kind::Kinematic, {0.0f, 1.0f, -0.8f}, glm::vec3(0.3f));
  // The hand reaches from z = -0.95 to -0.65, just ahead of the capsule's front at -0.5, so the
  // move back would run into it at once if it were not a child of the player.
  hand.node().setParent(&player.node());
  capsule.Move({0.0f, 0.0f, -4.0f});
  EXPECT_TRUE(log.hits.empty());
  EXPECT_NEAR(player.node().position().z, -4.0f, 1e-5f);
}

TEST_F(CapsuleMove, IsPushedOutOfWhatWasPutWhereItStands) {
  // A box switched on overlapping the capsule's front by 0.4.
  SceneObject& crate = addBox(engine, "Crate", Kind::Scenery, {0.0f, 1.0f, 0.6f});
  // A zero step still has to resolve overlap. The crate's near face is at z = 0.1, so the centre
  // must go back to -0.4 or further for the radius of 0.5 to clear it.
  capsule.Move(glm::vec3(0.0f));
  ASSERT_EQ(log.hits.size(), 1u);
  EXPECT_EQ(log.hits[0].object, &crate);
  EXPECT_NEAR(glm::dot(log.hits[0].normal, glm::vec3(0.0f, 0.0f, -1.0f)), 1.0f, 1e-3f);
  EXPECT_LE(player.node().position().z, 0.1f - 0.5f);
  // Out of it, and nothing is in the way of a step back.
  log.hits.clear();
  capsule.Move({0.0f, 0.0f, -0.5f});
  EXPECT_TRUE(log.hits.empty());
}

TEST_F(CapsuleMove, IsPushedOutOfWhatWasMovedIntoItBetweenMoves) {
  for (const Kind kind : {Kind::Scenery, Kind::Kinematic}) {
    SCOPED_TRACE(static_cast<int>(kind));
    log.hits.clear();
    SceneObject& crate = addBox(engine, "Crate", kind, {0.0f, 1.0f, -6.0f});
    capsule.Move({0.0f, 0.0f, -0.1f});  // stops clear of everything
    engine.runPhysicsSteps(1);
    // Placed relative to the player, since the first pass has already pushed the capsule away from
    // the origin. No physics step runs before the next Move, which must notice the crate's new
    // place by itself.
    crate.node().setPosition(player.node().position() + glm::vec3(0.0f, 0.0f, 0.6f));
    capsule.Move(glm::vec3(0.0f));
    ASSERT_EQ(log.hits.size(), 1u);
    EXPECT_EQ(log.hits[0].object, &crate);
    engine.destroy(crate);
    engine.runPhysicsSteps(1);
  }
}

TEST_F(CapsuleMove, SwitchedOffItNeitherMovesNorIsInTheWay) {
  capsule.setEnabled(false);
  capsule.Move({0.0f, 0.0f, 1.0f});
  EXPECT_EQ(player.node().position(), glm::vec3(0.0f, 1.0f, 0.0f));
  // The ray ends at z = -0.1, well short of the wall, so the capsule's surface at -0.5 is all it
  // could meet.
  EXPECT_FALSE(
      engine.system<PhysicsWorld>().raycast({0.0f, 1.0f, -5.0f}, {0.0f, 0.0f, 1.0f}, 4.9f));
  capsule.setEnabled(true);
  EXPECT_TRUE(engine.system<PhysicsWorld>().raycast({0.0f, 1.0f, -5.0f}, {0.0f, 0.0f, 1.0f}, 4.9f));
}

// What the capsule's own handler may do while the hits of a move are being reported.
enum class HitReaction { SwitchOffTheCapsule, DestroyWhatWasTouched };

class ReactingToHits : public Component {
 public:
  explicit ReactingToHits(HitReaction reaction) : reaction_(reaction) {}
  void onControllerHit(const ControllerHit& hit) override {
    if (reaction_ == HitReaction::SwitchOffTheCapsule)
      hit.controller->setEnabled(false);
    else
      engine().destroy(*hit.object);
  }

 private:
  HitReaction reaction_;
};

TEST(CapsuleHits, HandlersMayTakeCollidersAwayWhileHitsAreDue) {
  struct Case {
    HitReaction reaction;
    size_t hitsHeard;
  };
  // The diagonal move touches both boxes, so two hits are due. Once the capsule is switched off
  // the second is dropped; destroying the box just touched does not cost the hit on the other one.
  const Case cases[] = {{HitReaction::SwitchOffTheCapsule, 1},
                        {HitReaction::DestroyWhatWasTouched, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.reaction));
    Engine engine;
    SceneObject& player = addCapsule(engine, {0.0f, 1.0f, 0.0f});
    player.addComponent<ReactingToHits>(c.reaction);
    addBox(engine, "Front", Kind::Scenery, {0.0f, 1.0f, 2.0f}, {20.0f, 4.0f, 1.0f});
    addBox(engine, "Side", Kind::Scenery, {2.0f, 1.0f, 0.0f}, {1.0f, 4.0f, 20.0f});
    player.getComponent<CharacterController>()->Move({3.0f, 0.0f, 3.0f});
    EXPECT_EQ(logOf(player).hits.size(), c.hitsHeard);
  }
}

}  // namespace
}  // namespace orbek
