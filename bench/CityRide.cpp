// Cost of riding the test city headless at the floor speed: the world mover, the cross traffic
// of every dressed block, the HUD and its gauges, the camera rig, and the physics world of the
// scene. Measured frame by frame over whole runs (the scene is reloaded, untimed, when the
// player reaches the final block):
//   BM_CityFrame      a frame of 1/50 s: its physics step and all game logic. Counters: heap
//                     allocations per frame, and all those made in plain frames, which neither
//                     place a block nor take a stuff object back (switching pooled objects on
//                     and off is where the ride may allocate).
//   BM_CityStepParts  the same frames taken apart by probes inside the loop (a hook that runs
//                     first, systems around the physics world, and the physics world's probe
//                     around its call of Bullet's step). The time is the whole physics step;
//                     counters, each the median over the frames of a repetition:
//                       bullet_us     Bullet's own step of the scene's world: the whole call of
//                                     stepSimulation
//                       engine_us     the engine's physics step without any game hook: moved
//                                     nodes followed, Bullet's whole step, poses written back,
//                                     contacts found and reported
//                       hooks_us      the game's physics-step hooks alone
//                       step_us       the whole step: hooks, engine, and the engine's
//                                     book-keeping around them
//                       logic_us      the rest of the frame: all its game logic
//                       ratio         engine_us / bullet_us
//   BM_CityBulletStep Bullet's whole stepSimulation of the same world, called by hand between
//                     frames of the ride (which steps it too).
// The cameras are not drawn (a headless run nobody watches).
#include <benchmark/benchmark.h>

#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include "GameComponents.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/RenderSystem.h"
#include "platform/scene/Component.h"
#include "platform/scene/ContentDirectory.h"
#include "platform/scene/Engine.h"
#include "platform/scene/EngineSystem.h"
#include "platform/scene/Node.h"
#include "platform/scene/SceneLoader.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Templates.h"
#include "support/AllocationCounter.h"
#include "support/MinMax.h"
#include "world/City_Block_Settings.h"
#include "world/WorldMoover.h"

namespace {

using namespace orbek;
using Clock = std::chrono::steady_clock;

constexpr float kFrame = 1.0f / 50.0f;
// Frames ridden after a load before measuring: the start hooks and the first placement.
constexpr int kWarmUpFrames = 400;
// Distance short of the final block's centre at which a run is restarted.
constexpr float kRestartShort = 25.0f;
// Frames timed in each repetition of a benchmark.
constexpr int kFramesTimed = 20000;
constexpr int kPartsFramesTimed = 5000;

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
  // Runs after each load, once the ride is warm (probes join the new scene here).
  void onRestart(std::function<void()> then) { onRestart_ = std::move(then); }

  // Restarts (untimed) when the run is nearly over; `timing`: the benchmark's timer is running.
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
    if (onRestart_)
      onRestart_();
  }

 private:
  benchmark::State& state_;
  std::unique_ptr<Engine> engine_;
  std::function<void()> onRestart_;
  bool ok_ = false;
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
    {
      const bench::AllocationTrace trace;
      ride.engine().advanceFrame(kFrame);
    }
    const long long made = bench::allocationCount.load() - before;
    all += made;
    const bool plain = ride.mover().WorldCount == placed && ride.mover().freeStuff.size() == free;
    if (plain)
      outside += made;
    if (made > 0)
      bench::traceMark(plain ? "a plain frame" : "a frame that switched pooled objects");
    ++frames;
  }
  countAllocations(state, all, outside, frames);
}

// ---- probes of the frame's parts

// When the parts of the frame being ridden began and ended.
struct Stamps {
  Clock::time_point hooksBegin;       // the first physics-step hook
  Clock::time_point engineBegin;      // the first system's step, right after the last hook
  Clock::time_point bulletBegin;      // Bullet entered its step
  Clock::time_point bulletEnd;        // and left it
  Clock::time_point engineEnd;        // the last system's step
  Clock::time_point frameHooksBegin;  // the first frame hook, after the step
  int steps = 0;                      // physics steps in the frame
  int bulletSteps = 0;
};
Stamps stamps;

// Bullet's own step: the physics world tells right before it calls stepSimulation and right
// after the call returns.
void bulletStepProbe(bool begins) {
  if (begins) {
    stamps.bulletBegin = Clock::now();
    return;
  }
  stamps.bulletEnd = Clock::now();
  ++stamps.bulletSteps;
}

// Runs first among the hooks of each phase (no game component asks for the lowest order).
class FirstHookProbe : public Component {
 public:
  const char* typeName() const override { return "FirstHookProbe"; }
  int executionOrder() const override { return std::numeric_limits<int>::min(); }
  void onPhysicsStep() override {
    stamps.hooksBegin = Clock::now();
    ++stamps.steps;
  }
  void onFrame() override { stamps.frameHooksBegin = Clock::now(); }
};

// Step before and after every other system, the physics world among them.
class EngineStepBegins : public EngineSystem {
 public:
  explicit EngineStepBegins(Engine&) {}
  int systemOrder() const override { return std::numeric_limits<int>::min(); }
  void physicsStep(float) override { stamps.engineBegin = Clock::now(); }
};
class EngineStepEnds : public EngineSystem {
 public:
  explicit EngineStepEnds(Engine&) {}
  int systemOrder() const override { return std::numeric_limits<int>::max(); }
  void physicsStep(float) override { stamps.engineEnd = Clock::now(); }
};

double microseconds(Clock::duration d) {
  return std::chrono::duration<double, std::micro>(d).count();
}

double medianOf(std::vector<double>& samples) {
  if (samples.empty())
    return 0.0;
  const auto middle = samples.begin() + static_cast<std::ptrdiff_t>(samples.size() / 2);
  std::nth_element(samples.begin(), middle, samples.end());
  return *middle;
}

void BM_CityStepParts(benchmark::State& state) {
  Ride ride(state);
  if (!ride.ok())
    return;
  ride.engine().system<EngineStepBegins>();
  ride.engine().system<EngineStepEnds>();
  const auto addProbe = [&ride] { ride.mover().object().addComponent<FirstHookProbe>(); };
  addProbe();
  ride.onRestart(addProbe);
  ride.engine().system<PhysicsWorld>().setBulletStepProbe(bulletStepProbe);
  std::vector<double> bullet, engine, hooks, step, logic;
  for (auto* samples : {&bullet, &engine, &hooks, &step, &logic})
    samples->reserve(kPartsFramesTimed);
  long long oddFrames = 0;
  for (auto _ : state) {
    ride.keepRiding(false);
    stamps.steps = stamps.bulletSteps = 0;
    const Clock::time_point begin = Clock::now();
    ride.engine().advanceFrame(kFrame);
    const Clock::time_point end = Clock::now();
    if (stamps.steps != 1 || stamps.bulletSteps != 1) {
      ++oddFrames;  // a frame of float drift with no step or two: not one of the parts
      state.SetIterationTime(microseconds(end - begin) * 1e-6);
      continue;
    }
    const double whole = microseconds(stamps.frameHooksBegin - stamps.hooksBegin);
    bullet.push_back(microseconds(stamps.bulletEnd - stamps.bulletBegin));
    engine.push_back(microseconds(stamps.engineEnd - stamps.engineBegin));
    hooks.push_back(microseconds(stamps.engineBegin - stamps.hooksBegin));
    step.push_back(whole);
    logic.push_back(microseconds(end - begin) - whole);
    state.SetIterationTime(whole * 1e-6);
  }
  const double bulletMedian = medianOf(bullet);
  const double engineMedian = medianOf(engine);
  state.counters["bullet_us"] = bulletMedian;
  state.counters["engine_us"] = engineMedian;
  state.counters["hooks_us"] = medianOf(hooks);
  state.counters["step_us"] = medianOf(step);
  state.counters["logic_us"] = medianOf(logic);
  state.counters["ratio"] = bulletMedian > 0.0 ? engineMedian / bulletMedian : 0.0;
  state.counters["odd_frames"] = static_cast<double>(oddFrames);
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

}  // namespace

BENCHMARK(BM_CityFrame)
    ->Iterations(kFramesTimed)
    ->Repetitions(9)
    ->Apply(orbek::bench::withMinAndMax)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CityStepParts)
    ->Iterations(kPartsFramesTimed)
    ->Repetitions(9)
    ->UseManualTime()
    ->Apply(orbek::bench::withMinAndMax)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);

BENCHMARK(BM_CityBulletStep)
    ->Iterations(kPartsFramesTimed)
    ->Repetitions(9)
    ->Apply(orbek::bench::withMinAndMax)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
