/*
 * Drops, pushes, freezes and wakes boxes, then compares where they end up with values worked out
 * by hand. Most tests follow one path: addBox builds the scene, runPhysicsSteps advances it in
 * steps of 0.02 s, and the node or the body is read back. Several first run long enough for a box
 * to fall asleep, because the point is what does or doesn't wake it. Forces are given before the
 * step that is to apply them, and the last test repeats a whole simulation to compare the two
 * results exactly.
 */
#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include "PhysicsScene.h"
#include "platform/core/Maths.h"

namespace orbek {
namespace {

using testing::addBox;
using testing::Kind;
using testing::logOf;

// With a thickness of 1 around y = -0.5 the floor's top is at y = 0, so a unit box at rest on it
// has its centre at 0.5.
constexpr glm::vec3 kFloorCentre{0.0f, -0.5f, 0.0f};
constexpr glm::vec3 kFloorSize{20.0f, 1.0f, 20.0f};

TEST(Rigidbody, BoxDroppedOnTheFloorComesToRestOnIt) {
  Engine engine;
  addBox(engine, "Floor", Kind::Scenery, kFloorCentre, kFloorSize);
  SceneObject& box = addBox(engine, "Box", Kind::Dynamic, {0.0f, 3.0f, 0.0f});
  // 150 steps are 3 s, while the fall of 2.5 takes about 0.7 s; the rest is time to settle.
  engine.runPhysicsSteps(150);
  EXPECT_NEAR(box.node().position().y, 0.5f, 0.01f);
  EXPECT_NEAR(box.node().position().x, 0.0f, 1e-3f);
  EXPECT_LT(glm::length(box.getComponent<Rigidbody>()->velocity()), 0.01f);
  EXPECT_LT(math::angle(box.node().rotation(), math::kIdentity), 0.5f);
}

TEST(Rigidbody, KinematicPieceHoldsStillAndFallsOnceSwitchedToDynamic) {
  Engine engine;
  addBox(engine, "Floor", Kind::Scenery, kFloorCentre, kFloorSize);
  SceneObject& piece = addBox(engine, "Piece", Kind::Kinematic, {0.0f, 3.0f, 0.0f});
  auto& body = *piece.getComponent<Rigidbody>();
  engine.runPhysicsSteps(50);
  // Compared exactly, as a kinematic body must not drift at all, not even by rounding.
  EXPECT_EQ(piece.node().position(), glm::vec3(0.0f, 3.0f, 0.0f));

  body.setKinematic(false);
  // The speed is updated before the position, so the first step already moves the piece: 9.81 *
  // 0.02 gives a speed of 0.1962, and 0.02 s at that speed lowers it by about 0.0039.
  engine.runPhysicsSteps(1);
  // It starts from where it was, at rest: one step of gravity from there.
  EXPECT_NEAR(piece.node().position().y, 3.0f - 9.81f * 0.02f * 0.02f, 1e-4f);
  // After 21 steps in all the piece has fallen about 0.9, to roughly y = 2.1, which is clear of
  // the floor and still in flight.
  engine.runPhysicsSteps(20);
  const glm::vec3 midFall = piece.node().position();
  ASSERT_LT(midFall.y, 2.5f);

  // Switching back in mid-fall must stop the piece on the spot, with no speed left to carry it on.
  body.setKinematic(true);
  engine.runPhysicsSteps(10);
  EXPECT_EQ(piece.node().position(), midFall);

  body.setKinematic(false);
  engine.runPhysicsSteps(150);
  EXPECT_NEAR(piece.node().position().y, 0.5f, 0.01f);
}

// A box lying still long enough falls asleep; whatever happens to what it lies on wakes it.
TEST(Rigidbody, ARestingBoxFallsWhenTheFloorGoesAway) {
  struct Case {
    const char* what;
    void (*takeAway)(SceneObject& floor);
    float expectedY;
  };
  // Moved down by 2, the floor has its top at -2, so the box comes to rest at -1.5. With the floor
  // switched off there is nothing to land on: 100 steps of free fall cover nearly 20, well past
  // the -10 asked for.
  const Case cases[] = {
      {"switched off", [](SceneObject& f) { f.getComponent<BoxCollider>()->setEnabled(false); },
       -10.0f},
      {"moved down",
       [](SceneObject& f) { f.node().setPosition(kFloorCentre - glm::vec3(0, 2, 0)); }, -1.5f},
      {"shrunk",
       [](SceneObject& f) {
         f.getComponent<BoxCollider>()->setSize({20.0f, 0.2f, 20.0f});
       },
       -0.4f + 0.5f},  // on the thinner floor, whose top is at -0.4
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Engine engine;
    SceneObject& floor = addBox(engine, "Floor", Kind::Scenery, kFloorCentre, kFloorSize);
    SceneObject& box = addBox(engine, "Box", Kind::Dynamic, {0.0f, 0.6f, 0.0f});
    // 6 s, to let the box settle and fall asleep before its support changes.
    engine.runPhysicsSteps(300);
    ASSERT_NEAR(box.node().position().y, 0.5f, 0.01f);
    c.takeAway(floor);
    engine.runPhysicsSteps(100);
    // The box with no floor has no resting height, so it is held to an upper bound instead of a
    // value.
    if (c.expectedY < -5.0f)
      EXPECT_LT(box.node().position().y, c.expectedY);
    else
      EXPECT_NEAR(box.node().position().y, c.expectedY, 0.01f);
  }
}

// Cross traffic and the like keep moving far off: a box at rest sleeps all the same, and only
// scenery that reaches it wakes it.
TEST(Rigidbody, ARestingBoxSleepsWhileSceneryElsewhereMoves) {
  Engine engine;
  addBox(engine, "Floor", Kind::Scenery, kFloorCentre, kFloorSize);
  const btRigidBody& body =
      addBox(engine, "Box", Kind::Dynamic, {0.0f, 0.6f, 0.0f}).getComponent<Rigidbody>()->bullet();
  SceneObject& car = addBox(engine, "Car", Kind::Trigger, {-8.0f, 0.5f, 6.0f}, {3.8f, 1.4f, 1.8f});
  SceneObject& wall = addBox(engine, "Wall", Kind::Scenery, {8.0f, 1.0f, -6.0f});
  // The car travels 15 in all, from x = -8 to 7, but stays beyond z = 5, while the box reaches no
  // further than 0.5. The wall grows to about 1.3 and stays near x = 8. Both change at every step,
  // so waking bodies for any moved scenery would keep the box up for good.
  for (int step = 0; step < 300; ++step) {
    car.node().translate({0.05f, 0.0f, 0.0f});
    wall.node().setLocalScale(glm::vec3(1.0f + 0.001f * static_cast<float>(step)));
    engine.runPhysicsSteps(1);
  }
  EXPECT_FALSE(body.isActive());
}

// Scenery that comes to a sleeping box wakes it: the box is pushed, or enters the trigger.
TEST(Rigidbody, SceneryComingToASleepingBoxWakesIt) {
  enum class Comes { SlidStepByStep, PutAtOnce, SwitchedOn };
  struct Case {
    const char* what;
    Kind kind;
    Comes comes;
    glm::vec3 to;
  };
  // A wall and the box are both 1 wide, so they touch when their centres are 1 apart: at x = 0.9
  // the wall overlaps the box by 0.1, at 0.8 by 0.2. The trigger is 2 wide and ends up centred on
  // the box, enclosing it.
  const Case cases[] = {
      {"wall slid against it", Kind::Scenery, Comes::SlidStepByStep, {0.9f, 0.5f, 0.0f}},
      {"wall put into it", Kind::Scenery, Comes::PutAtOnce, {0.8f, 0.5f, 0.0f}},
      {"wall switched on in it", Kind::Scenery, Comes::SwitchedOn, {0.8f, 0.5f, 0.0f}},
      {"trigger slid over it", Kind::Trigger, Comes::SlidStepByStep, {0.0f, 0.5f, 0.0f}},
      {"trigger switched on around it", Kind::Trigger, Comes::SwitchedOn, {0.0f, 0.5f, 0.0f}},
  };
  const glm::vec3 away{4.0f, 0.5f, 0.0f};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Engine engine;
    addBox(engine, "Floor", Kind::Scenery, kFloorCentre, kFloorSize);
    SceneObject& box = addBox(engine, "Box", Kind::Dynamic, {0.0f, 0.5f, 0.0f});
    const bool trigger = c.kind == Kind::Trigger;
    SceneObject& scenery =
        addBox(engine, "Scenery", c.kind, away, glm::vec3(trigger ? 2.0f : 1.0f));
    auto& collider = *scenery.getComponent<BoxCollider>();
    // Moved into place while switched off, so that switching it on later is the one event that can
    // wake the box.
    if (c.comes == Comes::SwitchedOn) {
      collider.setEnabled(false);
      scenery.node().setPosition(c.to);
    }
    engine.runPhysicsSteps(300);
    const glm::vec3 rest = box.node().position();
    // Without this check a box that had never slept would pass the test too.
    ASSERT_FALSE(box.getComponent<Rigidbody>()->bullet().isActive());
    // Sliding takes 40 small moves, about 0.08 a step for the wall and 0.1 for the trigger, so the
    // contact starts gradually. The other ways act in a single step.
    const int steps = c.comes == Comes::SlidStepByStep ? 40 : 1;
    for (int step = 1; step <= steps; ++step) {
      if (c.comes == Comes::SwitchedOn)
        collider.setEnabled(true);
      else
        scenery.node().setPosition(
            math::lerp(away, c.to, static_cast<float>(step) / static_cast<float>(steps)));
      engine.runPhysicsSteps(1);
    }
    // Leaves time for the overlap to push the box out after the last move.
    engine.runPhysicsSteps(10);
    if (trigger) {
      // One entry, though the box stays inside for several steps, and none for the floor, which
      // the trigger overlaps as well.
      ASSERT_EQ(logOf(scenery).triggers.size(), 1u);
      EXPECT_EQ(logOf(scenery).triggers[0], box.getComponent<BoxCollider>());
    } else {
      // The wall comes from +x, so the push has to go towards -x.
      EXPECT_LT(box.node().position().x, rest.x - 0.05f);  // pushed away from the wall
    }
  }
}

// A continuous explosion force acts over one step: the speed it gives is
// strength * (1 - distance / radius) * step / mass, straight away from the centre.
TEST(Rigidbody, ExplosionPushesNearerPiecesHarderAndLeavesThoseBeyondItsRadiusAlone) {
  constexpr float kStrength = 500.0f;
  constexpr float kRadius = 2.0f;
  const glm::vec3 centre{0.0f, 1.0f, 0.0f};
  struct Case {
    glm::vec3 offset;
    float expectedSpeed;
  };
  // The pieces have a mass of 1, so it drops out of the formula. At a distance of 0.5 the falloff
  // is 1 - 0.5 / 2 = 0.75, which gives 500 * 0.75 * 0.02 = 7.5; at 1 it is 5 and at 1.5 it is 2.5.
  const Case cases[] = {
      {{0.5f, 0.0f, 0.0f}, kStrength * 0.75f * 0.02f},
      {{0.0f, 0.0f, -1.0f}, kStrength * 0.5f * 0.02f},
      {{-1.5f, 0.0f, 0.0f}, kStrength * 0.25f * 0.02f},
      {{0.0f, 0.0f, 2.5f}, 0.0f},
      {{3.0f, 0.0f, 0.0f}, 0.0f},
  };
  Engine engine;
  std::vector<Rigidbody*> pieces;
  for (const Case& c : cases) {
    // Apart enough not to touch each other; weightless so that only the push moves them.
    SceneObject& o = addBox(engine, "Piece", Kind::Floating, centre + c.offset, glm::vec3(0.2f));
    pieces.push_back(o.getComponent<Rigidbody>());
  }
  for (Rigidbody* piece : pieces)
    piece->addExplosionForce(kStrength, centre, kRadius);
  engine.runPhysicsSteps(1);
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(i);
    const glm::vec3 v = pieces[i]->velocity();
    EXPECT_NEAR(glm::length(v), cases[i].expectedSpeed, 1e-3f);
    // A piece out of reach has zero speed, and normalising a zero vector would give no usable
    // direction.
    if (cases[i].expectedSpeed > 0.0f) {
      EXPECT_NEAR(glm::dot(glm::normalize(v), glm::normalize(cases[i].offset)), 1.0f, 1e-5f);
    }
  }
}

TEST(Rigidbody, RelativeTorqueImpulseTurnsAboutTheBodysOwnAxes) {
  Engine engine;
  SceneObject& piece = addBox(engine, "Piece", Kind::Floating, {0.0f, 0.0f, 0.0f});
  piece.node().setRotation(math::euler(0.0f, 90.0f, 0.0f));
  engine.runPhysicsSteps(1);  // the body takes up its node's new rotation
  auto& body = *piece.getComponent<Rigidbody>();
  // An impulse changes the spin at once, so the angular velocity is read below without another
  // step.
  body.addRelativeTorque({15.0f, 10.0f, 0.0f}, ForceMode::Impulse);
  // The spin lies along the torque because the piece is a cube, equally hard to turn about each of
  // its axes. A longer box would turn about a different axis and fail this check.
  const glm::vec3 worldAxis = piece.node().rotation() * glm::normalize(glm::vec3(15, 10, 0));
  EXPECT_NEAR(glm::dot(glm::normalize(body.angularVelocity()), worldAxis), 1.0f, 1e-5f);
  // A kinematic piece takes no torque.
  body.setKinematic(true);
  body.addRelativeTorque({15.0f, 10.0f, 0.0f}, ForceMode::Impulse);
  EXPECT_EQ(body.angularVelocity(), glm::vec3(0.0f));
}

// The life of a breakable object's pieces: resting kinematic with their boxes off, set loose
// and blown apart, then put back exactly as they were.
TEST(Rigidbody, PiecesBreakLooseAndAreResetExactly) {
  Engine engine;
  addBox(engine, "Floor", Kind::Scenery, kFloorCentre, kFloorSize);
  SceneObject& whole = engine.createObject("Crate");
  whole.node().setPosition({0.0f, 0.0f, 5.0f});
  std::vector<SceneObject*> pieces;
  for (int i = 0; i < 4; ++i) {
    SceneObject& piece = addBox(engine, "Piece", Kind::Kinematic, glm::vec3(0.0f), glm::vec3(0.4f));
    piece.node().setParent(&whole.node());
    // Pieces 0.4 wide stand 0.45 apart in two rows of two, leaving gaps of 0.05, and the lowest
    // start 0.05 above the floor. They don't touch, so it is the explosion that parts them.
    piece.node().setLocalPosition(
        {0.45f * static_cast<float>(i % 2), 0.25f + 0.45f * static_cast<float>(i / 2), 0.0f});
    piece.getComponent<BoxCollider>()->setEnabled(false);
    pieces.push_back(&piece);
  }
  engine.runPhysicsSteps(5);
  const glm::vec3 centre = whole.node().position();
  for (SceneObject* piece : pieces) {
    piece->getComponent<BoxCollider>()->setEnabled(true);
    auto& body = *piece->getComponent<Rigidbody>();
    // Has to come before the push and the torque, as a kinematic body takes no torque.
    body.setKinematic(false);
    body.addExplosionForce(500.0f, centre, 2.0f);
    body.addRelativeTorque({15.0f, 10.0f, 0.0f}, ForceMode::Impulse);
  }
  engine.runPhysicsSteps(25);
  for (SceneObject* piece : pieces)
    EXPECT_GT(glm::length(piece->node().position() - centre), 1.0f);

  for (int i = 0; i < 4; ++i) {
    SceneObject& piece = *pieces[static_cast<size_t>(i)];
    // With the box off and the body kinematic before the next step, neither contacts nor leftover
    // speed can shift the piece from the pose it is given back.
    piece.getComponent<BoxCollider>()->setEnabled(false);
    piece.getComponent<Rigidbody>()->setKinematic(true);
    piece.node().setLocalPosition(
        {0.45f * static_cast<float>(i % 2), 0.25f + 0.45f * static_cast<float>(i / 2), 0.0f});
    piece.node().setLocalRotation(math::kIdentity);
  }
  // A second of stepping after the reset, so that any pose still held by the physics would show up
  // in the nodes.
  engine.runPhysicsSteps(50);
  for (int i = 0; i < 4; ++i) {
    const Node& n = pieces[static_cast<size_t>(i)]->node();
    EXPECT_EQ(n.localPosition(), glm::vec3(0.45f * static_cast<float>(i % 2),
                                           0.25f + 0.45f * static_cast<float>(i / 2), 0.0f));
    EXPECT_EQ(n.localRotation(), math::kIdentity);
  }
}

// A tumbling heap: boxes fall onto each other and the floor, an explosion scatters them.
std::vector<glm::vec3> runHeap() {
  // A new engine for each run, so that the two runs share no bodies or contacts.
  Engine engine;
  addBox(engine, "Floor", Kind::Scenery, kFloorCentre, kFloorSize);
  std::vector<SceneObject*> boxes;
  for (int i = 0; i < 12; ++i) {
    // The small offsets in x and z repeat every 3 and 4 boxes, so the stack leans unevenly and
    // topples. The centres are 1.1 apart in height.
    const glm::vec3 at{0.13f * static_cast<float>(i % 3), 1.0f + 1.1f * static_cast<float>(i),
                       -0.11f * static_cast<float>(i % 4)};
    boxes.push_back(&addBox(engine, "Box", Kind::Dynamic, at));
    boxes.back()->node().setEulerAngles({7.0f * static_cast<float>(i), 0.0f, 3.0f});
  }
  engine.runPhysicsSteps(80);
  for (SceneObject* box : boxes)
    box->getComponent<Rigidbody>()->addExplosionForce(500.0f, {0.2f, 0.0f, 0.1f}, 4.0f);
  // Frames of 1/60 s don't line up with steps of 0.02 s, so this part also covers how frame time
  // is turned into steps.
  for (int frame = 0; frame < 60; ++frame)
    engine.advanceFrame(1.0f / 60.0f);
  std::vector<glm::vec3> poses;
  for (SceneObject* box : boxes) {
    poses.push_back(box->node().position());
    const glm::quat r = box->node().rotation();
    // The quaternion's w is left out: for a unit rotation the other three fix it up to its sign.
    poses.emplace_back(r.x, r.y, r.z);
  }
  return poses;
}

// Compared without a tolerance, because in a heap of contacts even a tiny difference soon grows
// into a visible one.
TEST(Rigidbody, TheSameRunGivesTheSamePoses) {
  const std::vector<glm::vec3> first = runHeap();
  const std::vector<glm::vec3> second = runHeap();
  EXPECT_EQ(first, second);
}

}  // namespace
}  // namespace orbek
