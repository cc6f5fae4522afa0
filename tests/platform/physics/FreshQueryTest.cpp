#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

#include "PhysicsScene.h"

namespace orbek {
namespace {

using testing::addBox;
using testing::addCapsule;
using testing::Kind;
using testing::logOf;

// Runs `act` from a frame hook or from a physics-step hook.
class Hook : public Component {
 public:
  void onFrame() override {
    if (!inStep && act)
      act();
  }
  void onPhysicsStep() override {
    if (inStep && act)
      act();
  }
  bool inStep = false;
  std::function<void()> act;
};

enum class Target { Scenery, Kinematic, Dynamic, PartOfBody, UnderMovedParent };

// A box facing the origin along +z at `z`; `mover` is the node the game moves to move it.
struct MovingBox {
  SceneObject& box;
  Node& mover;
};

MovingBox makeTarget(Engine& engine, Target target, float z) {
  const glm::vec3 at{0.0f, 0.0f, z};
  switch (target) {
    case Target::Scenery:
    case Target::Kinematic:
    case Target::Dynamic: {
      const Kind kind = target == Target::Scenery     ? Kind::Scenery
                        : target == Target::Kinematic ? Kind::Kinematic
                                                      : Kind::Floating;
      SceneObject& box = addBox(engine, "Box", kind, at);
      return {box, box.node()};
    }
    case Target::PartOfBody:
    case Target::UnderMovedParent: {
      SceneObject& holder = engine.createObject("Holder");
      holder.node().setPosition(at + glm::vec3(5.0f, 0.0f, 0.0f));
      if (target == Target::PartOfBody)
        holder.addComponent<Rigidbody>()->setKinematic(true);
      SceneObject& box = addBox(engine, "Box", Kind::Scenery, at);
      box.node().setParent(&holder.node());
      // A part moves by its own node, a loose box with the parent it hangs under.
      return {box, target == Target::PartOfBody ? box.node() : holder.node()};
    }
  }
  std::abort();
}

TEST(FreshQuery, ARayCastRightAfterAMoveSeesTheNewPlace) {
  struct Case {
    const char* what;
    Target target;
    bool inStep;
  };
  const Case cases[] = {
      {"scenery, frame hook", Target::Scenery, false},
      {"kinematic body, frame hook", Target::Kinematic, false},
      {"dynamic body, frame hook", Target::Dynamic, false},
      {"part of a body, frame hook", Target::PartOfBody, false},
      {"box under a moved parent, frame hook", Target::UnderMovedParent, false},
      {"scenery, physics step", Target::Scenery, true},
      {"kinematic body, physics step", Target::Kinematic, true},
      {"part of a body, physics step", Target::PartOfBody, true},
      {"box under a moved parent, physics step", Target::UnderMovedParent, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Engine engine;
    MovingBox target = makeTarget(engine, c.target, 20.0f);
    auto* hook = engine.createObject("Gun").addComponent<Hook>();
    hook->inStep = c.inStep;
    std::vector<float> seen;
    hook->act = [&] {
      target.mover.translate({0.0f, 0.0f, -1.0f});
      const std::optional<RaycastHit> hit =
          engine.system<PhysicsWorld>().raycast(glm::vec3(0.0f), {0.0f, 0.0f, 1.0f}, 100.0f);
      seen.push_back(hit && hit->object == &target.box ? hit->distance : -1.0f);
    };
    engine.advanceFrame(0.0f);
    for (int i = 0; i < 4; ++i) {
      if (c.inStep)
        engine.runPhysicsSteps(1);
      else
        engine.advanceFrame(0.02f);
    }
    ASSERT_GE(seen.size(), 4u);
    const float expected[] = {18.5f, 17.5f, 16.5f, 15.5f};
    for (size_t i = 0; i < 4; ++i)
      EXPECT_NEAR(seen[i], expected[i], 1e-3f) << "cast " << i;
  }
}

// The step files awake things anew itself and leaves sleeping scenery to the engine: either
// way a ray cast after the step, with nothing moved since, finds the box where it was put.
TEST(FreshQuery, ARayCastAfterTheStepSeesWhereABoxWasMovedBeforeIt) {
  struct Case {
    const char* what;
    Target target;
    bool queriedBetween;  // a ray cast between the move and the step refreshed it already
  };
  const Case cases[] = {
      {"sleeping scenery", Target::Scenery, false},
      {"kinematic body", Target::Kinematic, false},
      {"dynamic body woken by the move", Target::Dynamic, false},
      {"part of a body", Target::PartOfBody, false},
      {"box under a moved parent", Target::UnderMovedParent, false},
      {"scenery, cast before the step too", Target::Scenery, true},
      {"kinematic body, cast before the step too", Target::Kinematic, true},
  };
  // Long enough for a floating body left alone to fall asleep.
  constexpr int kSettleSteps = 200;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Engine engine;
    MovingBox target = makeTarget(engine, c.target, 20.0f);
    PhysicsWorld& physics = engine.system<PhysicsWorld>();
    const auto castDistance = [&] {
      const std::optional<RaycastHit> hit =
          physics.raycast(glm::vec3(0.0f), {0.0f, 0.0f, 1.0f}, 100.0f);
      return hit && hit->object == &target.box ? hit->distance : -1.0f;
    };
    // Beside the ray, and filed there, until it is moved onto it.
    target.mover.translate({3.0f, 0.0f, 0.0f});
    EXPECT_EQ(castDistance(), -1.0f);
    engine.runPhysicsSteps(kSettleSteps);
    if (c.target == Target::Dynamic) {
      ASSERT_FALSE(target.box.getComponent<Rigidbody>()->bullet().isActive());
    }
    struct Move {
      glm::vec3 by;
      float distance;  // -1: the ray misses it
    };
    const Move moves[] = {
        {{-3.0f, 0.0f, -1.0f}, 18.5f}, {{-3.0f, 0.0f, 0.0f}, -1.0f}, {{3.0f, 0.0f, -1.0f}, 17.5f}};
    for (const Move& move : moves) {
      target.mover.translate(move.by);
      if (c.queriedBetween) {
        EXPECT_NEAR(castDistance(), move.distance, 1e-3f);
      }
      engine.runPhysicsSteps(1);
      EXPECT_NEAR(castDistance(), move.distance, 1e-3f);
    }
  }
}

// Where Bullet has the target's box now (a part of a body: its place in the body's shape).
float placedZ(const MovingBox& target) {
  const auto* box = target.box.getComponent<BoxCollider>();
  const btCollisionObject& object = box->collisionObject();
  btTransform pose = object.getWorldTransform();
  if (const auto* compound = dynamic_cast<const btCompoundShape*>(object.getCollisionShape()))
    pose = pose * compound->getChildTransform(0);
  return static_cast<float>(pose.getOrigin().z());
}

void putOnLayer(MovingBox& target, int layer) {
  target.box.setLayer(layer);
  target.mover.object().setLayer(layer);
}

// A ray meets only the layers in its mask, so it leaves what it cannot hit where it was; the
// next ray that can hit it, and the next step, see it where its node is.
TEST(FreshQuery, ARayBringsUpToDateOnlyWhatItsLayersCanHit) {
  constexpr int kWallLayer = 3;
  constexpr int kTargetLayer = 4;
  constexpr uint32_t kWalls = uint32_t{1} << kWallLayer;
  constexpr uint32_t kTargets = uint32_t{1} << kTargetLayer;
  for (const Target target :
       {Target::Scenery, Target::Kinematic, Target::PartOfBody, Target::UnderMovedParent}) {
    SCOPED_TRACE(static_cast<int>(target));
    Engine engine;
    SceneObject& wall = addBox(engine, "Wall", Kind::Scenery, {0.0f, 0.0f, 30.0f});
    wall.setLayer(kWallLayer);
    MovingBox moving = makeTarget(engine, target, 20.0f);
    putOnLayer(moving, kTargetLayer);
    engine.runPhysicsSteps(1);
    PhysicsWorld& physics = engine.system<PhysicsWorld>();
    const auto cast = [&](uint32_t layers) -> std::pair<const SceneObject*, float> {
      const std::optional<RaycastHit> hit =
          physics.raycast(glm::vec3(0.0f), {0.0f, 0.0f, 1.0f}, 100.0f, false, layers);
      return hit ? std::pair{hit->object, hit->distance} : std::pair{nullptr, -1.0f};
    };

    moving.mover.translate({0.0f, 0.0f, -1.0f});
    const auto wallHit = cast(kWalls);
    EXPECT_EQ(wallHit.first, &wall);
    EXPECT_NEAR(wallHit.second, 29.5f, 1e-3f);
    EXPECT_NEAR(placedZ(moving), 20.0f, 1e-3f) << "synced by a ray that cannot hit it";
    EXPECT_GT(physics.pendingFollowers(), 0u);

    const auto targetHit = cast(kTargets);
    EXPECT_EQ(targetHit.first, &moving.box);
    EXPECT_NEAR(targetHit.second, 18.5f, 1e-3f);
    EXPECT_EQ(physics.pendingFollowers(), 0u);

    moving.mover.translate({0.0f, 0.0f, -1.0f});
    cast(kWalls);
    EXPECT_NEAR(placedZ(moving), 19.0f, 1e-3f);
    engine.runPhysicsSteps(1);
    EXPECT_NEAR(placedZ(moving), 18.0f, 1e-3f) << "left behind by the step";
    EXPECT_EQ(physics.pendingFollowers(), 0u);
    const auto everythingHit = cast(PhysicsWorld::kAllLayers);
    EXPECT_EQ(everythingHit.first, &moving.box);
    EXPECT_NEAR(everythingHit.second, 17.5f, 1e-3f);
  }
}

// What a ray left for later is seen by the next ray of its new layer when its layer is set.
TEST(FreshQuery, AColliderLeftForLaterIsSeenOnTheLayerItIsPutOn) {
  constexpr int kFirst = 3;
  constexpr int kSecond = 5;
  Engine engine;
  MovingBox moving = makeTarget(engine, Target::Scenery, 20.0f);
  moving.box.setLayer(kFirst);
  engine.runPhysicsSteps(1);
  PhysicsWorld& physics = engine.system<PhysicsWorld>();
  const auto cast = [&](int layer) {
    return physics.raycast(glm::vec3(0.0f), {0.0f, 0.0f, 1.0f}, 100.0f, false,
                           uint32_t{1} << layer);
  };
  moving.mover.translate({0.0f, 0.0f, -1.0f});
  EXPECT_FALSE(cast(kSecond));
  ASSERT_EQ(physics.pendingFollowers(), 1u);
  moving.box.setLayer(kSecond);
  const std::optional<RaycastHit> hit = cast(kSecond);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->object, &moving.box);
  EXPECT_NEAR(hit->distance, 18.5f, 1e-3f);
}

// A collider left for later that leaves the world is not followed any more.
TEST(FreshQuery, AColliderLeftForLaterThatIsSwitchedOffIsForgotten) {
  for (const bool destroy : {false, true}) {
    SCOPED_TRACE(destroy);
    Engine engine;
    MovingBox moving = makeTarget(engine, Target::Scenery, 20.0f);
    moving.box.setLayer(4);
    engine.runPhysicsSteps(1);
    PhysicsWorld& physics = engine.system<PhysicsWorld>();
    moving.mover.translate({0.0f, 0.0f, -1.0f});
    physics.raycast(glm::vec3(0.0f), {0.0f, 0.0f, 1.0f}, 100.0f, false, uint32_t{1} << 3);
    ASSERT_EQ(physics.pendingFollowers(), 1u);
    if (destroy)
      engine.destroy(moving.box);
    else
      moving.box.setActive(false);
    engine.advanceFrame(0.0f);  // frees what was destroyed
    EXPECT_EQ(physics.pendingFollowers(), 0u);
    engine.runPhysicsSteps(1);
    EXPECT_EQ(physics.pendingFollowers(), 0u);
    EXPECT_FALSE(physics.raycast(glm::vec3(0.0f), {0.0f, 0.0f, 1.0f}, 100.0f));
  }
}

TEST(FreshQuery, TheCapsuleMeetsABoxPutInItsWayInTheSameFrame) {
  for (const Target target : {Target::Scenery, Target::Kinematic, Target::PartOfBody}) {
    SCOPED_TRACE(static_cast<int>(target));
    Engine engine;
    SceneObject& player = addCapsule(engine, {0.0f, 0.0f, 0.0f});
    MovingBox box = makeTarget(engine, target, 30.0f);
    engine.runPhysicsSteps(1);
    auto* hook = player.addComponent<Hook>();
    hook->act = [&] {
      box.mover.translate({0.0f, 0.0f, -28.0f});  // its face now at z = 1.5
      player.getComponent<CharacterController>()->Move({0.0f, 0.0f, 3.0f});
      hook->act = nullptr;
    };
    engine.advanceFrame(0.02f);
    ASSERT_EQ(logOf(player).hits.size(), 1u);
    EXPECT_EQ(logOf(player).hits[0].object, &box.box);
    EXPECT_NEAR(player.node().position().z, 1.0f, 0.05f);  // stopped a radius short of it
  }
}

}  // namespace
}  // namespace orbek
