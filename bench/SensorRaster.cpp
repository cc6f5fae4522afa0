// Cost of one frame of the simulated sensor's pictures (depth, user and colour, 160 x 120, one
// person): with the sensor standing still, when the room's pictures are kept, and with the
// sensor moved every frame, when the room is cast again as it was for every frame before.
#include <vector>

#include <benchmark/benchmark.h>

#include "platform/bodytracking/SceneRaster.h"
#include "support/AllocationCounter.h"

namespace {

using orbek::bt::SceneRaster;
using orbek::bt::SensorGeometry;
using orbek::bt::SimulatedPerson;

// The simulated sensor's own picture size and field of view.
constexpr int kCols = 160;
constexpr int kRows = 120;
constexpr float kFov = 60.0f;

SimulatedPerson::Body standingPerson() {
  SimulatedPerson person;
  SimulatedPerson::Body body;
  std::vector<orbek::bt::GestureType> gestures;
  person.evaluate(0.0, body, gestures);
  return body;
}

void renderFrames(benchmark::State& state, bool moveSensor) {
  const SimulatedPerson::Body body = standingPerson();
  const SceneRaster::Person people[] = {{&body, 1, SimulatedPerson::kDefaultHeight, {40, 90, 160}}};
  const SensorGeometry still(1.0f, 5.0f, kCols, kRows, kFov);
  const SensorGeometry tilted(1.0f, 6.0f, kCols, kRows, kFov);
  SceneRaster raster;
  orbek::bt::DepthFrame depth;
  orbek::bt::UserFrame user;
  orbek::bt::ColorFrame color;
  raster.render(still, people, 0, &depth, &user, &color);  // buffers sized
  long long allocations = 0;
  uint64_t frame = 0;
  for (auto _ : state) {
    const long long before = orbek::bench::allocationCount.load();
    const SensorGeometry& geometry = moveSensor && (frame & 1) ? tilted : still;
    raster.render(geometry, people, ++frame, &depth, &user, &color);
    benchmark::DoNotOptimize(depth.mutableData());
    allocations += orbek::bench::allocationCount.load() - before;
  }
  state.counters["allocs_per_frame"] =
      static_cast<double>(allocations) / static_cast<double>(state.iterations());
}

void BM_SensorStill(benchmark::State& state) {
  renderFrames(state, false);
}
void BM_SensorMovedEveryFrame(benchmark::State& state) {
  renderFrames(state, true);
}
BENCHMARK(BM_SensorStill)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SensorMovedEveryFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
BENCHMARK_MAIN();
