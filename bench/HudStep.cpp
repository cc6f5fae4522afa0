// Cost of the HUD in steady play: the game's HUD template (cues, score pop-up, energy bar,
// target mark) stepped 1,000 physics steps at a time while the gun updates the bar and the
// mark every step and a bonus cue and a 250-point smash come every 40 steps, after a warm-up
// of 1,000 such steps.
#include <benchmark/benchmark.h>

#include "hud/BattelfealInfoMini.h"
#include "hud/HUDCntrol.h"
#include "platform/audio/AudioSystem.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneLoader.h"
#include "settings/ORBEKSittings.h"
#include "support/AllocationCounter.h"
#include "support/GameScenes.h"
#include "support/MinMax.h"

namespace {

using orbek::BattelfealInfoMini;
using orbek::HUDCntrol;

// Steps between the bonus cues and smashes of the benchmark's ride.
constexpr int kEventSpacing = 40;

void BM_HudThousandSteps(benchmark::State& state) {
  orbek::bench::registerGameTemplates();
  orbek::AudioSystem::useNullDevice(true);  // the HUD's sounds play to no device
  orbek::Engine engine;
  auto* settings = engine.createObject("Settings").addComponent<orbek::ORBEKSittings>();
  settings->Inicializate();
  orbek::SceneLoader::registerSceneText(engine.scenes(), "Hud", orbek::bench::kHudScene,
                                        "hud.json");
  if (!engine.scenes().loadScene("Hud")) {
    state.SkipWithError("the HUD template did not load");
    return;
  }
  engine.runPhysicsSteps(1);
  HUDCntrol::AddScore(1000);  // a long score text, sized once
  int step = 0;
  const auto thousandSteps = [&] {
    for (int i = 0; i < 1000; ++i, ++step) {
      if (step % kEventSpacing == 0) {
        HUDCntrol::MAX_SPEED();
        BattelfealInfoMini::AddScore(250);
      }
      HUDCntrol::UpdateEnergy(60.0f, 27.0f);
      HUDCntrol::UpdateTargetMarkNative({0.0f, 1.0f, 10.0f}, 0.5f, 0.2f);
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
BENCHMARK(BM_HudThousandSteps)->Unit(benchmark::kMillisecond)->Apply(orbek::bench::withMinAndMax);

}  // namespace

BENCHMARK_MAIN();
