// Cost of the engine's loop: 1,000 objects, each with a component that has a frame hook and a
// physics-step hook, run through 1,000 frames of 1/60 s (with the physics steps they imply).
#include <benchmark/benchmark.h>

#include "platform/scene/Engine.h"
#include "support/AllocationCounter.h"

namespace {

class Spinner : public orbek::Component {
 public:
  void onFrame() override { angle_ += 1.0f; }
  void onPhysicsStep() override { steps_ += 1; }

 private:
  float angle_ = 0.0f;
  long steps_ = 0;
};

void BM_ThousandObjectsThousandFrames(benchmark::State& state) {
  orbek::Engine engine;
  for (int i = 0; i < 1000; ++i) engine.createObject("Spinner").addComponent<Spinner>();
  engine.advanceFrame(1.0f / 60.0f);  // start hooks, buffers sized
  long long allocations = 0;
  for (auto _ : state) {
    const long long before = orbek::bench::allocationCount.load();
    for (int frame = 0; frame < 1000; ++frame) engine.advanceFrame(1.0f / 60.0f);
    allocations += orbek::bench::allocationCount.load() - before;
  }
  state.counters["frames"] = benchmark::Counter(1000.0 * static_cast<double>(state.iterations()));
  state.counters["per_frame"] = benchmark::Counter(
      1000.0 * static_cast<double>(state.iterations()),
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["allocs_per_frame"] =
      static_cast<double>(allocations) / (1000.0 * static_cast<double>(state.iterations()));
}
BENCHMARK(BM_ThousandObjectsThousandFrames)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
