// Cost of one physics step in a street scene: 600 box colliders (a floor, 479 pieces of
// scenery, 20 trigger volumes and 100 dynamic pieces lying in heaps), the player's capsule
// moved once and 4 ray casts per step, as the game does them from its physics-step hooks.
// Argument 0: the heaps have come to rest (and sleep); 1: every piece is kept awake, as just
// after a smash.
#include <benchmark/benchmark.h>

#include <vector>

#include <glm/vec3.hpp>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Engine.h"
#include "support/AllocationCounter.h"

namespace {

using orbek::BoxCollider;
using orbek::CharacterController;
using orbek::Engine;
using orbek::PhysicsWorld;
using orbek::SceneObject;

constexpr int kScenery = 479;
constexpr int kTriggers = 20;
constexpr int kDynamic = 100;
constexpr float kStreetLength = 120.0f;

BoxCollider& addBox(Engine& engine, const glm::vec3& at, const glm::vec3& size) {
  SceneObject& object = engine.createObject("Box");
  object.node().setPosition(at);
  auto* box = object.addComponent<BoxCollider>();
  box->setSize(size);
  return *box;
}

// Walks the capsule up and down the street and looks around as the gun, the menu's gaze and
// the helicopter slots do.
class Walker : public orbek::Component {
 public:
  void onPhysicsStep() override {
    auto& capsule = *object().getComponent<CharacterController>();
    const float z = capsule.worldCenter().z;
    if (z > kStreetLength - 10.0f || z < 5.0f)
      speed_ = -speed_;
    capsule.Move({0.02f, 0.0f, speed_});
    auto& world = engine().system<PhysicsWorld>();
    const glm::vec3 eye = capsule.worldCenter() + glm::vec3(0.0f, 0.7f, 0.0f);
    hits_ += world.raycast(eye, {-1.0f, 0.0f, 1.0f}, 50.0f).has_value();
    hits_ += world.raycast(eye, {1.0f, 0.0f, 1.0f}, 50.0f).has_value();
    hits_ += world.raycast(eye, {0.0f, -0.1f, 1.0f}, 15.0f).has_value();
    hits_ += world.raycast(eye, {0.0f, -1.0f, 0.0f}, 5.0f, true).has_value();
  }
  long hits() const { return hits_; }

 private:
  float speed_ = 0.08f;
  long hits_ = 0;
};

// A street along +z: walls of houses on both sides, street furniture, pickups over the road
// and heaps of loose pieces.
Walker& buildStreet(Engine& engine) {
  addBox(engine, {0.0f, -0.5f, kStreetLength * 0.5f}, {40.0f, 1.0f, kStreetLength + 20.0f});
  for (int i = 0; i < kScenery; ++i) {
    const float side = i % 2 == 0 ? -1.0f : 1.0f;
    const float z = static_cast<float>(i / 4) * (kStreetLength / (kScenery / 4.0f));
    const float depth = static_cast<float>(i % 4 < 2 ? 0 : 1);
    const glm::vec3 size{2.0f + static_cast<float>(i % 3), 3.0f + static_cast<float>(i % 5), 0.9f};
    addBox(engine, {side * (6.0f + 2.5f * depth), size.y * 0.5f, z}, size);
  }
  for (int i = 0; i < kTriggers; ++i)
    addBox(engine, {static_cast<float>(i % 3 - 1) * 2.0f, 1.0f, 6.0f * static_cast<float>(i)},
           glm::vec3(1.0f))
        .setTrigger(true);
  for (int i = 0; i < kDynamic; ++i) {
    const int heap = i / 10;
    const int level = i % 10;
    BoxCollider& piece =
        addBox(engine,
               {-3.0f + 0.7f * static_cast<float>(heap % 3),
                0.3f + 0.62f * static_cast<float>(level), 12.0f * static_cast<float>(heap) + 3.0f},
               glm::vec3(0.6f));
    piece.object().addComponent<orbek::Rigidbody>()->setMass(2.0f);
  }
  SceneObject& player = engine.createObject("Player");
  player.node().setPosition({0.0f, 1.0f, 6.0f});
  player.addComponent<CharacterController>()->setRadius(0.4f);
  return *player.addComponent<Walker>();
}

void BM_PhysicsStep(benchmark::State& state) {
  Engine engine;
  Walker& walker = buildStreet(engine);
  engine.advanceFrame(0.0f);    // start hooks
  engine.runPhysicsSteps(300);  // the heaps settle, buffers reach their size
  const bool awake = state.range(0) == 1;
  const std::vector<orbek::Rigidbody*> pieces = engine.findComponents<orbek::Rigidbody>();
  long long allocations = 0;
  for (auto _ : state) {
    const long long before = orbek::bench::allocationCount.load();
    if (awake)
      for (orbek::Rigidbody* piece : pieces)
        piece->wake();
    engine.runPhysicsSteps(1);
    allocations += orbek::bench::allocationCount.load() - before;
  }
  benchmark::DoNotOptimize(walker.hits());
  state.counters["allocs_per_step"] =
      static_cast<double>(allocations) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_PhysicsStep)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
