// Cost of the police in steady play: the patrol car chasing and two helicopters in their
// spawner slots (each keeping to the middle of the street with its two centring rays, aiming,
// showing the reload and firing) in a street between two building fronts, stepped 1,000
// physics steps at a time while the player rides on, from the game's own templates, after a
// warm-up of 1,000 steps.
#include <benchmark/benchmark.h>

#include "platform/scene/Engine.h"
#include "platform/scene/Node.h"
#include "platform/scene/SceneLoader.h"
#include "platform/scene/SceneObject.h"
#include "support/AllocationCounter.h"
#include "support/GameScenes.h"
#include "support/MinMax.h"

namespace {

// The player's forward movement per physics step: faster than the police, so the run goes on.
constexpr float kRidePerStep = 0.1f;

void BM_PoliceThousandSteps(benchmark::State& state) {
  orbek::bench::registerGameTemplates();
  orbek::Engine engine;
  orbek::SceneLoader::registerSceneText(engine.scenes(), "Police", orbek::bench::policeStreet(),
                                        "police.json");
  if (!engine.scenes().loadScene("Police")) {
    state.SkipWithError(engine.scenes().lastError().c_str());
    return;
  }
  orbek::SceneObject& player = *engine.findObject("Player");
  orbek::SceneObject& carrier = *engine.findObject("Police");
  // Two frames: the helicopters spawn in the first and start before the second.
  engine.advanceFrame(1.0f / 50.0f);
  engine.advanceFrame(1.0f / 50.0f);
  const auto thousandSteps = [&] {
    for (int i = 0; i < 1000; ++i) {
      player.node().translate({0.0f, 0.0f, kRidePerStep});
      glm::vec3 police = carrier.node().position();
      police.z = player.node().position().z;
      carrier.node().setPosition(police);
      engine.runPhysicsSteps(1);
    }
  };
  thousandSteps();  // warm-up: what is made on first use is made now
  long long allocations = 0;
  for (auto _ : state) {
    const long long before = orbek::bench::allocationCount.load();
    thousandSteps();
    allocations += orbek::bench::allocationCount.load() - before;
  }
  const double steps = 1000.0 * static_cast<double>(state.iterations());
  state.counters["per_step"] =
      benchmark::Counter(steps, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["allocs_per_step"] = static_cast<double>(allocations) / steps;
}
BENCHMARK(BM_PoliceThousandSteps)
    ->Unit(benchmark::kMillisecond)
    ->Apply(orbek::bench::withMinAndMax);

}  // namespace

BENCHMARK_MAIN();
