// What our physics layer costs on top of Bullet. One street world at rest (500 static boxes,
// 100 dynamic boxes asleep in heaps, one capsule walking at 8 m/s with gravity, 4 ray casts of
// 50 m per step) is built twice: once through the engine (colliders, bodies, the capsule's
// Move and PhysicsWorld::raycast from a physics-step hook) and once directly in Bullet, whose
// own calls for a step are timed alone (stepSimulation, one capsule sweep, 4 ray tests). Each
// iteration times one step of each, side by side, so both see the same machine state;
// `ratio` is the engine's time over Bullet's.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>
#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Engine.h"
#include "support/AllocationCounter.h"
#include "support/MinMax.h"

namespace {

using orbek::Engine;
using orbek::SceneObject;

constexpr int kStatic = 500;  // the floor and 499 pieces of the street
constexpr int kDynamic = 100;
constexpr float kStreetLength = 120.0f;
constexpr float kStep = 0.02f;
constexpr float kWalkSpeed = 8.0f;
constexpr float kGravity = 9.81f;
constexpr float kRayLength = 50.0f;
constexpr float kCapsuleRadius = 0.4f;
constexpr float kCapsuleHeight = 2.0f;
constexpr float kSkin = 0.01f;     // the capsule's gap to what it stands on (its default)
constexpr int kSettleSteps = 300;  // the heaps come to rest and fall asleep

struct Box {
  glm::vec3 at;
  glm::vec3 size;
};

// The street along +z: the floor, walls of houses on both sides, heaps of loose pieces.
std::vector<Box> staticBoxes() {
  std::vector<Box> boxes{{{0.0f, -0.5f, kStreetLength * 0.5f}, {40.0f, 1.0f, kStreetLength + 20}}};
  for (int i = 1; i < kStatic; ++i) {
    const float side = i % 2 == 0 ? -1.0f : 1.0f;
    const float z = static_cast<float>(i / 4) * (kStreetLength / ((kStatic - 1) / 4.0f));
    const float depth = static_cast<float>(i % 4 < 2 ? 0 : 1);
    const glm::vec3 size{2.0f + static_cast<float>(i % 3), 3.0f + static_cast<float>(i % 5), 0.9f};
    boxes.push_back({{side * (6.0f + 2.5f * depth), size.y * 0.5f, z}, size});
  }
  return boxes;
}

std::vector<Box> dynamicBoxes() {
  std::vector<Box> boxes;
  for (int i = 0; i < kDynamic; ++i) {
    const int heap = i / 10;
    const int level = i % 10;
    boxes.push_back(
        {{-3.0f + 0.7f * static_cast<float>(heap % 3), 0.3f + 0.62f * static_cast<float>(level),
          12.0f * static_cast<float>(heap) + 3.0f},
         glm::vec3(0.6f)});
  }
  return boxes;
}

const glm::vec3 kRayDirections[] = {
    {-1.0f, 0.0f, 1.0f}, {1.0f, 0.0f, 1.0f}, {0.0f, -0.1f, 1.0f}, {0.0f, -1.0f, 0.2f}};

// Walks back and forth along the street; the same for both worlds.
struct Walk {
  float direction = 1.0f;
  glm::vec3 delta(float z) {
    if (z > kStreetLength - 10.0f)
      direction = -1.0f;
    if (z < 5.0f)
      direction = 1.0f;
    return {0.0f, -kGravity * kStep, direction * kWalkSpeed * kStep};
  }
};

// ---- the engine's world

class Walker : public orbek::Component {
 public:
  void onPhysicsStep() override {
    auto& capsule = *object().getComponent<orbek::CharacterController>();
    capsule.Move(walk_.delta(capsule.worldCenter().z));
    auto& world = engine().system<orbek::PhysicsWorld>();
    const glm::vec3 eye = capsule.worldCenter() + glm::vec3(0.0f, 0.7f, 0.0f);
    for (const glm::vec3& direction : kRayDirections)
      hits += world.raycast(eye, direction, kRayLength).has_value();
  }
  long hits = 0;

 private:
  Walk walk_;
};

void addEngineBox(Engine& engine, const Box& box, bool dynamic) {
  SceneObject& object = engine.createObject("Box");
  object.node().setPosition(box.at);
  object.addComponent<orbek::BoxCollider>()->setSize(box.size);
  if (dynamic)
    object.addComponent<orbek::Rigidbody>()->setMass(2.0f);
}

Walker& buildEngineStreet(Engine& engine) {
  for (const Box& box : staticBoxes())
    addEngineBox(engine, box, false);
  for (const Box& box : dynamicBoxes())
    addEngineBox(engine, box, true);
  SceneObject& player = engine.createObject("Player");
  player.node().setPosition({0.0f, 1.0f, 6.0f});
  auto* capsule = player.addComponent<orbek::CharacterController>();
  capsule->setRadius(kCapsuleRadius);
  capsule->setHeight(kCapsuleHeight);
  return *player.addComponent<Walker>();
}

// ---- the same world directly in Bullet

// The nearest thing in the capsule's way, the capsule itself left out.
class NotMe : public btCollisionWorld::ClosestConvexResultCallback {
 public:
  NotMe(const btCollisionObject& me, const btVector3& from, const btVector3& to)
      : ClosestConvexResultCallback(from, to), me_(me) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return proxy->m_clientObject != &me_ && ClosestConvexResultCallback::needsCollision(proxy);
  }

 private:
  const btCollisionObject& me_;
};

btVector3 bt(const glm::vec3& v) {
  return {v.x, v.y, v.z};
}

class BulletStreet {
 public:
  BulletStreet()
      : dispatcher_(&configuration_),
        world_(&dispatcher_, &broadphase_, &solver_, &configuration_),
        capsuleShape_(kCapsuleRadius, kCapsuleHeight - 2.0f * kCapsuleRadius) {
    world_.setGravity({0, -kGravity, 0});
    world_.setForceUpdateAllAabbs(false);
    for (const Box& box : staticBoxes()) {
      auto& shape = shapes_.emplace_back(std::make_unique<btBoxShape>(bt(box.size * 0.5f)));
      auto& object = statics_.emplace_back(std::make_unique<btCollisionObject>());
      object->setCollisionShape(shape.get());
      object->setWorldTransform(btTransform(btQuaternion::getIdentity(), bt(box.at)));
      // Bullet's own way for scenery: static filter, asleep, bounds computed once.
      object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
      object->forceActivationState(ISLAND_SLEEPING);
      world_.addCollisionObject(object.get(), btBroadphaseProxy::StaticFilter,
                                btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
    }
    for (const Box& box : dynamicBoxes()) {
      auto& shape = shapes_.emplace_back(std::make_unique<btBoxShape>(bt(box.size * 0.5f)));
      btVector3 inertia;
      shape->calculateLocalInertia(2.0f, inertia);
      btRigidBody::btRigidBodyConstructionInfo info(2.0f, nullptr, shape.get(), inertia);
      info.m_startWorldTransform = btTransform(btQuaternion::getIdentity(), bt(box.at));
      auto& body = bodies_.emplace_back(std::make_unique<btRigidBody>(info));
      world_.addRigidBody(body.get());
    }
    capsule_.setCollisionShape(&capsuleShape_);
    capsule_.setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT);
    capsule_.forceActivationState(DISABLE_DEACTIVATION);
    place({0.0f, 0.5f * kCapsuleHeight + kSkin, 6.0f});  // standing on the floor, as ours does
    // The capsule sweeps through scenery itself: the broadphase pairs it with moving things only.
    world_.addCollisionObject(&capsule_, btBroadphaseProxy::CharacterFilter,
                              btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
  }

  // One step as the game needs it: the world, the capsule's sweep, the rays.
  void step() {
    world_.stepSimulation(kStep, 0);
    const glm::vec3 delta = walk_.delta(centre_.z);
    const btTransform from(btQuaternion::getIdentity(), bt(centre_));
    const btTransform to(btQuaternion::getIdentity(), bt(centre_ + delta));
    NotMe sweep(capsule_, from.getOrigin(), to.getOrigin());
    world_.convexSweepTest(&capsuleShape_, from, to, sweep);
    // The floor holds it up: it walks on at the height it has.
    place(centre_ + glm::vec3(0.0f, 0.0f, delta.z));
    const glm::vec3 eye = centre_ + glm::vec3(0.0f, 0.7f, 0.0f);
    for (const glm::vec3& direction : kRayDirections) {
      const btVector3 start = bt(eye);
      const btVector3 end = bt(eye + glm::normalize(direction) * kRayLength);
      btCollisionWorld::ClosestRayResultCallback ray(start, end);
      world_.rayTest(start, end, ray);
      hits += ray.hasHit();
    }
    hits += sweep.hasHit();
  }

  int awakeBodies() const {
    return static_cast<int>(std::count_if(bodies_.begin(), bodies_.end(),
                                          [](const auto& body) { return body->isActive(); }));
  }

  long hits = 0;

 private:
  void place(const glm::vec3& centre) {
    centre_ = centre;
    capsule_.setWorldTransform(btTransform(btQuaternion::getIdentity(), bt(centre)));
    if (capsule_.getBroadphaseHandle())
      world_.updateSingleAabb(&capsule_);
  }

  btDefaultCollisionConfiguration configuration_;
  btCollisionDispatcher dispatcher_;
  btDbvtBroadphase broadphase_;
  btSequentialImpulseConstraintSolver solver_;
  btDiscreteDynamicsWorld world_;
  std::vector<std::unique_ptr<btBoxShape>> shapes_;
  std::vector<std::unique_ptr<btCollisionObject>> statics_;
  std::vector<std::unique_ptr<btRigidBody>> bodies_;
  btCapsuleShape capsuleShape_;
  btCollisionObject capsule_;
  glm::vec3 centre_{0.0f};
  Walk walk_;
};

double microseconds(std::chrono::steady_clock::duration d) {
  return std::chrono::duration<double, std::micro>(d).count();
}

void BM_PhysicsOverhead(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  BulletStreet bullet;
  Engine engine;
  Walker& walker = buildEngineStreet(engine);
  engine.advanceFrame(0.0f);  // start hooks
  for (int i = 0; i < kSettleSteps; ++i) {
    bullet.step();
    engine.runPhysicsSteps(1);
  }
  double bulletTime = 0.0;
  double engineTime = 0.0;
  long long allocations = 0;
  for (auto _ : state) {
    const Clock::time_point start = Clock::now();
    bullet.step();
    const Clock::time_point middle = Clock::now();
    const long long before = orbek::bench::allocationCount.load();
    engine.runPhysicsSteps(1);
    allocations += orbek::bench::allocationCount.load() - before;
    const Clock::time_point end = Clock::now();
    bulletTime += microseconds(middle - start);
    engineTime += microseconds(end - middle);
  }
  benchmark::DoNotOptimize(walker.hits + bullet.hits);
  const double steps = static_cast<double>(state.iterations());
  state.counters["bullet_us"] = bulletTime / steps;
  state.counters["engine_us"] = engineTime / steps;
  state.counters["ratio"] = engineTime / bulletTime;
  state.counters["allocs_per_step"] = static_cast<double>(allocations) / steps;
  state.counters["bullet_awake"] = bullet.awakeBodies();
}

BENCHMARK(BM_PhysicsOverhead)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(3000)
    ->Repetitions(9)
    ->Apply(orbek::bench::withMinAndMax)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
