// Cost of one frame of the simulated sensor's pictures (depth, user and colour, 160 x 120, one
// person): with the sensor and the person standing still, when the last frame's pictures are
// kept; with the person aiming the right arm somewhere else every frame, when only the arm's
// pixels are cast again; with the person leaning the other way every frame, when most of the
// body is; and with the sensor moved every frame, when the room and the whole person are cast
// again as they were for every frame before.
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

// What changes between two frames.
enum class Change { Nothing, Aim, Lean, Sensor };

SimulatedPerson::Body posed(bool other, Change change) {
  SimulatedPerson person;
  if (change == Change::Aim)
    person.aimRightArm(other ? glm::vec3(0.4f, 0.1f, -1.0f) : glm::vec3(0.2f, -0.1f, -1.0f));
  if (change == Change::Lean)
    person.setLean(other ? 20.0f : -20.0f);
  SimulatedPerson::Body body;
  std::vector<orbek::bt::GestureType> gestures;
  person.evaluate(0.0, body, gestures);
  return body;
}

void renderFrames(benchmark::State& state, Change change) {
  const SimulatedPerson::Body bodies[] = {posed(false, change), posed(true, change)};
  const SceneRaster::Person people[2][1] = {
      {{&bodies[0], 1, SimulatedPerson::kDefaultHeight, {40, 90, 160}}},
      {{&bodies[1], 1, SimulatedPerson::kDefaultHeight, {40, 90, 160}}}};
  const SensorGeometry still(1.0f, 5.0f, kCols, kRows, kFov);
  const SensorGeometry tilted(1.0f, 6.0f, kCols, kRows, kFov);
  SceneRaster raster;
  orbek::bt::DepthFrame depth;
  orbek::bt::UserFrame user;
  orbek::bt::ColorFrame color;
  raster.render(still, people[0], 0, &depth, &user, &color);  // buffers sized
  long long allocations = 0;
  uint64_t frame = 0;
  for (auto _ : state) {
    const long long before = orbek::bench::allocationCount.load();
    const bool odd = (frame & 1) != 0;
    const SensorGeometry& geometry = change == Change::Sensor && odd ? tilted : still;
    raster.render(geometry, people[odd ? 1 : 0], ++frame, &depth, &user, &color);
    benchmark::DoNotOptimize(depth.mutableData());
    allocations += orbek::bench::allocationCount.load() - before;
  }
  state.counters["allocs_per_frame"] =
      static_cast<double>(allocations) / static_cast<double>(state.iterations());
}

void BM_SensorStill(benchmark::State& state) {
  renderFrames(state, Change::Nothing);
}
void BM_SensorArmAimedEveryFrame(benchmark::State& state) {
  renderFrames(state, Change::Aim);
}
void BM_SensorLeanEveryFrame(benchmark::State& state) {
  renderFrames(state, Change::Lean);
}
void BM_SensorMovedEveryFrame(benchmark::State& state) {
  renderFrames(state, Change::Sensor);
}
BENCHMARK(BM_SensorStill)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SensorArmAimedEveryFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SensorLeanEveryFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SensorMovedEveryFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
BENCHMARK_MAIN();
