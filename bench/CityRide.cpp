// Cost of riding the test city headless at the floor speed: the world mover, the cross traffic
// of every dressed block, the HUD and its gauges, the camera rig, and the physics world of the
// scene. Measured frame by frame over whole runs (the scene is reloaded, untimed, when the
// player reaches the final block):
//   BM_CityFrame        a frame of 1/50 s: its physics step and all game logic
//   BM_CityPhysicsStep  one physics step: the step hooks and Bullet's own step
//   BM_CityBulletStep   Bullet's own step of the same world, alone
//   BM_CityFrameLogic   a frame of game logic that falls between two physics steps
// The cameras are not drawn (a headless run nobody watches). Counters: heap allocations per frame,
// and all those made in plain frames, which neither place a block nor take a stuff object back
// (switching pooled objects on and off is where the ride may allocate).
#include <benchmark/benchmark.h>

#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>

#include <memory>

#include "GameComponents.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/RenderSystem.h"
#include "platform/scene/Component.h"
#include "platform/scene/ContentDirectory.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Node.h"
#include "platform/scene/SceneLoader.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Templates.h"
#include "support/AllocationCounter.h"
#include "world/City_Block_Settings.h"
#include "world/WorldMoover.h"

namespace {

using namespace orbek;

constexpr float kFrame = 1.0f / 50.0f;
// Frames ridden after a load before measuring: the start hooks and the first placement.
constexpr int kWarmUpFrames = 400;
// Distance short of the final block's centre at which a run is restarted.
constexpr float kRestartShort = 25.0f;

// Counts the physics steps of the ride, so a frame without one can be picked out.
class StepCounter : public Component {
 public:
  const char* typeName() const override { return "StepCounter"; }
  void onPhysicsStep() override { ++steps; }
  long long steps = 0;
};

void registerCity() {
  static bool done = false;
  if (done)
    return;
  done = true;
  registerGameComponents();
  ContentDirectory::set(ORBEK_CONTENT_DIR);
  Templates::add("BuildSettings", Templates::file("CardBoardSettings"));
}

// The loaded city and its run: restarted from the first block when the ride nears the end.
class Ride {
 public:
  explicit Ride(benchmark::State& state) : state_(state) {
    registerCity();
    engine_ = std::make_unique<Engine>();
    SceneLoader::registerScene(engine_->scenes(), "TestCity");
    restart();
  }
  bool ok() const { return ok_; }
  Engine& engine() { return *engine_; }
  WorldMoover& mover() { return *WorldMoover::localWM; }
  long long steps() const { return counter_->steps; }

  // Restarts (untimed) when the run is nearly over; `timing`: the timer is running now.
  void keepRiding(bool timing = true) {
    WorldMoover& m = mover();
    const bool finalPlaced = m.WorldCount > m.WorldStepCount;
    const float end = m.finalWourldObj->node().position().z - kRestartShort;
    if (!finalPlaced || m.PlayerBase->node().position().z < end)
      return;
    if (timing)
      state_.PauseTiming();
    restart();
    if (timing)
      state_.ResumeTiming();
  }

 private:
  void restart() {
    ok_ = engine_->scenes().loadScene("TestCity");
    if (!ok_) {
      state_.SkipWithError("the test city did not load");
      return;
    }
    // Nobody watches: the cameras are not drawn, so a frame is the game and its physics.
    if (auto* render = engine_->findSystem<RenderSystem>())
      render->setDrawEveryFrame(false);
    for (int i = 0; i < kWarmUpFrames; ++i)
      engine_->advanceFrame(kFrame);
    counter_ = mover().object().addComponent<StepCounter>();
  }
  benchmark::State& state_;
  std::unique_ptr<Engine> engine_;
  bool ok_ = false;
  StepCounter* counter_ = nullptr;
};

void countAllocations(benchmark::State& state, long long all, long long inPlainFrames,
                      long long frames) {
  state.counters["allocs_per_frame"] =
      benchmark::Counter(static_cast<double>(all) / static_cast<double>(frames));
  state.counters["allocs_in_plain_frames"] = benchmark::Counter(static_cast<double>(inPlainFrames));
}

void BM_CityFrame(benchmark::State& state) {
  Ride ride(state);
  if (!ride.ok())
    return;
  long long all = 0, outside = 0, frames = 0;
  for (auto _ : state) {
    ride.keepRiding();
    const int32_t placed = ride.mover().WorldCount;
    const size_t free = ride.mover().freeStuff.size();
    const long long before = bench::allocationCount.load();
    ride.engine().advanceFrame(kFrame);
    const long long made = bench::allocationCount.load() - before;
    all += made;
    if (ride.mover().WorldCount == placed && ride.mover().freeStuff.size() == free)
      outside += made;
    ++frames;
  }
  countAllocations(state, all, outside, frames);
}

void BM_CityPhysicsStep(benchmark::State& state) {
  Ride ride(state);
  if (!ride.ok())
    return;
  for (auto _ : state) {
    ride.keepRiding();
    ride.engine().runPhysicsSteps(1);
    state.PauseTiming();
    ride.engine().advanceFrame(kFrame * 0.5f);  // the ride goes on between the steps
    state.ResumeTiming();
  }
}

void BM_CityBulletStep(benchmark::State& state) {
  Ride ride(state);
  if (!ride.ok())
    return;
  btDiscreteDynamicsWorld& bullet = ride.engine().system<PhysicsWorld>().bullet();
  for (auto _ : state) {
    ride.keepRiding();
    bullet.stepSimulation(kFrame, 0, kFrame);
    state.PauseTiming();
    ride.engine().advanceFrame(kFrame * 0.5f);
    state.ResumeTiming();
  }
}

// Frames of half a step: the one right after a frame with a step has none, and is timed.
void BM_CityFrameLogic(benchmark::State& state) {
  Ride ride(state);
  if (!ride.ok())
    return;
  long long mixed = 0;
  for (auto _ : state) {
    state.PauseTiming();
    ride.keepRiding(false);
    for (long long before = ride.steps(); ride.steps() == before;)
      ride.engine().advanceFrame(kFrame * 0.5f);
    const long long before = ride.steps();
    state.ResumeTiming();
    ride.engine().advanceFrame(kFrame * 0.5f);
    state.PauseTiming();
    mixed += ride.steps() != before;
    state.ResumeTiming();
  }
  state.counters["frames_with_a_step"] = benchmark::Counter(static_cast<double>(mixed));
}

}  // namespace

BENCHMARK(BM_CityFrame)
    ->Iterations(20000)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CityPhysicsStep)
    ->Iterations(5000)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CityBulletStep)
    ->Iterations(5000)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CityFrameLogic)
    ->Iterations(5000)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
