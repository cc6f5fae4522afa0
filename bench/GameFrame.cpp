// Cost of playing the game scene headless in phone mode, the head sweeping the street (the
// gaze aims; it seldom holds a target for a whole lock-on, so shots are measured apart, by
// BM_GameShot below), nothing drawn. Each iteration is one frame of 1/60 s, the headless
// game's frame, so that five frames in six hold a physics step (of 1/50 s) and the sixth none,
// as in the game. Timed from inside in the same run:
//   frame_us      the whole frame: input, its physics steps, every frame hook, sequences
//                 (median over the frames of a repetition)
//   step_us       a physics step: the step hooks, then the engine's physics world
//   physics_us    the engine's physics world alone in the step (moved nodes, Bullet's step,
//                 bodies written back, contacts found and reported)
//   bullet_us     Bullet's own step inside it (the whole call of stepSimulation)
//                 (these three: medians over the steps of a repetition)
//   query_sync_us the world brought up to date with the moved nodes before the queries (the
//                 helicopter slots' wall rays, the gaze ray, the capsule's move), per frame
//   physics_ratio (the engine's physics world + the query syncs) / Bullet's step, summed
//                 over the repetition: what the engine spends on physics against Bullet's own
// The argument scales the destructible street objects and the police helicopters to 1x, 4x or
// 16x the shipped scene: copies are added to every stuff object and to the police carrier
// after each load. Runs are restarted,
// untimed, before the finish and whenever the game ends or reloads its scene by itself; a run
// lost to an arrest or a crash is restarted too, so that the frames timed are frames of a ride
// (the arrest's frame, which saves the records, is counted but is no steady play).
// Allocation counters: per frame over all frames, and the total in frames that neither place
// a block nor take a stuff object back, and the total in those of them that also neither make
// nor free an object (a grenade fired, exploded); allocs_in_steady_frames is the total in the
// frames that place no block, take no stuff object back, end no run (an arrest or a crash,
// whose records are saved to a file in that frame: allocs_in_run_end_frames) and in which no
// asynchronous load is preparing the next scene (steady_frames of them): steady play. crash_objects
// counts the street objects and the helicopters' bodies, which are destructible too.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/Component.h"
#include "platform/scene/EngineSystem.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneFile.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Templates.h"
#include "player/CrashObj.h"
#include "player/SimpleGun.h"
#include "settings/ORBEKData.h"
#include "support/AllocationCounter.h"
#include "support/GameLaunch.h"
#include "support/MinMax.h"
#include "world/CarSpaun.h"
#include "world/City_Block_Settings.h"
#include "world/PoliceHopterControl.h"
#include "world/PoliceObjectSpaun.h"

namespace {

using namespace orbek;
using Clock = std::chrono::steady_clock;

// The headless game's frame (GameApp::kHeadlessFrameSeconds).
constexpr float kFrame = 1.0f / 60.0f;
// Frames played after a load before measuring: start hooks, the first placements, the
// helicopters taking off.
constexpr int kWarmUpFrames = 250;
// Distance short of the final block's centre at which a run is restarted.
constexpr float kRestartShort = 25.0f;
// The pooled stuff objects of the scene, each holding destructible street objects.
const char* const kStuffObjects[] = {"Stuff0", "Stuff1", "Stuff2", "Stuff3"};
// Spacing along the street of the extra copies of a stuff object's street objects.
constexpr float kCopySpacing = 2.4f;
// The template of one stuff object's street objects, built from the shipped stuff template.
constexpr const char* kStreetObjectsTemplate = "BenchStreetObjects";
// Where extra helicopter slots sit on the police carrier: across, above and ahead of it.
constexpr float kSlotSpreadX = 5.0f;
constexpr float kSlotHeight = 6.0f;
constexpr float kSlotRise = 0.5f;
constexpr float kSlotAhead = 15.0f;
constexpr float kSlotAheadStep = 1.5f;

// ---- marks inside a frame's physics step

double microseconds(Clock::duration d) {
  return std::chrono::duration<double, std::micro>(d).count();
}

// What each physics step took, and the query syncs, as the marks below find them.
struct StepMarks {
  Clock::time_point stepBegan, hooksDone, bulletBegan, bulletDone, syncBegan;
  long long steps = 0;
  double syncUs = 0.0;  // all query syncs so far
  bool recording = false;
  std::vector<double> step, physics, bullet;  // per step, while recording
};
StepMarks marks;

// The first physics-step hook of all.
class StepStartMark : public Component {
 public:
  const char* typeName() const override { return "StepStartMark"; }
  int executionOrder() const override { return INT_MIN; }
  void onPhysicsStep() override {
    ++marks.steps;
    marks.stepBegan = Clock::now();
  }
};

// The first system of the step (the hooks are done) and the last (the world has moved).
class HooksDoneMark : public EngineSystem {
 public:
  explicit HooksDoneMark(Engine&) {}
  int systemOrder() const override { return INT_MIN; }
  void physicsStep(float) override { marks.hooksDone = Clock::now(); }
};
class WorldDoneMark : public EngineSystem {
 public:
  explicit WorldDoneMark(Engine&) {}
  int systemOrder() const override { return INT_MAX; }
  void physicsStep(float) override {
    const Clock::time_point done = Clock::now();
    if (!marks.recording)
      return;
    marks.step.push_back(microseconds(done - marks.stepBegan));
    marks.physics.push_back(microseconds(done - marks.hooksDone));
    marks.bullet.push_back(microseconds(marks.bulletDone - marks.bulletBegan));
  }
};

// Told by the physics world right before and right after its call of Bullet's step.
void bulletStepProbe(bool begins) {
  (begins ? marks.bulletBegan : marks.bulletDone) = Clock::now();
}

// Told by the physics world around each query's sync with the moved nodes.
void querySyncProbe(bool begins) {
  const Clock::time_point now = Clock::now();
  if (begins)
    marks.syncBegan = now;
  else
    marks.syncUs += microseconds(now - marks.syncBegan);
}

// ---- the scaled scene

// The street objects of the shipped stuff template, alone under one root: the same paths
// from the root as in the stuff object, so their references hold.
void addStreetObjectsTemplate() {
  const std::shared_ptr<const SceneFile> stuff = Templates::file("CityStuff");
  const nlohmann::json& root = stuff->root();
  const nlohmann::json& names = root["components"][0]["fields"]["CrashStuff"];
  nlohmann::json objects = nlohmann::json::object();
  objects["children"] = nlohmann::json::array();
  for (const nlohmann::json& child : root["children"])
    if (std::find(names.begin(), names.end(), child["name"]) != names.end())
      objects["children"].push_back(child);
  Templates::add(kStreetObjectsTemplate,
                 std::make_shared<SceneFile>(stuff->path() + " (street objects)", objects));
}

// `copies` more of each stuff object's street objects, further back along its block, reset
// with it when its block is reused.
void copyStreetObjects(Engine& engine, int copies) {
  for (const char* name : kStuffObjects) {
    SceneObject* stuff = engine.activeScene().find(name);
    CarSpaun* spawner = stuff->getComponent<CarSpaun>();
    for (int i = 1; i <= copies; ++i) {
      SceneObject& copy = Templates::instantiate(engine, kStreetObjectsTemplate, &stuff->node());
      copy.node().setLocalPosition({0.0f, 0.0f, -kCopySpacing * static_cast<float>(i)});
      for (CrashObj* crash : copy.getComponentsInChildren<CrashObj>(true))
        spawner->CrashStuff.push_back(crash);
    }
  }
}

// `count` more helicopter slots on the police carrier, each with its helicopter waiting to be
// spawned, as the scene has its two.
void addHelicopterSlots(Engine& engine, int count) {
  SceneObject* police = engine.activeScene().find("Police");
  for (int i = 0; i < count; ++i) {
    SceneObject& slot = engine.createObject("BenchSlot" + std::to_string(i));
    slot.setActive(false);
    slot.node().setParent(&police->node(), false);
    const float across = (i % 2 == 0 ? -1.0f : 1.0f) * kSlotSpreadX * static_cast<float>(i % 3);
    slot.node().setLocalPosition({across, kSlotHeight + kSlotRise * static_cast<float>(i % 4),
                                  kSlotAhead + kSlotAheadStep * static_cast<float>(i / 2)});
    auto* spawner = slot.addComponent<PoliceObjectSpaun>();
    SceneObject& hopter = Templates::instantiate(engine, "PoliceHopter", &slot.node());
    hopter.setName("Hopter");
    hopter.setActive(false);
    spawner->thisObject = hopter.getComponent<PoliceHopterControl>();
    slot.setActive(true);
  }
}

// The shipped scene has two helicopters; `scale` times as many street objects and helicopters.
void scaleScene(Engine& engine, int scale) {
  if (scale <= 1)
    return;
  copyStreetObjects(engine, scale - 1);
  addHelicopterSlots(engine, 2 * (scale - 1));
}

// ---- the play

class Play {
 public:
  // A run the player has lost (crashed, caught) is restarted too, rather than played on
  // behind the end message: every frame played is a frame of a ride.
  Play(benchmark::State& state, int scale) : state_(state), scale_(scale), launch_(false) {
    if (!launch_.error().empty()) {
      state.SkipWithError(launch_.error().c_str());
      return;
    }
    Engine& engine = launch_.engine();
    engine.system<HooksDoneMark>();
    engine.system<WorldDoneMark>();
    engine.system<PhysicsWorld>().setBulletStepProbe(bulletStepProbe);
    engine.system<PhysicsWorld>().setQuerySyncProbe(querySyncProbe);
    addStreetObjectsTemplate();
    ok_ = restart();
  }
  bool ok() const { return ok_; }
  bench::GameLaunch& launch() { return launch_; }
  WorldMoover& mover() { return *WorldMoover::localWM; }

  // Restarts (untimed) when the game has ended its run or is about to finish.
  bool keepPlaying() {
    if (!launch_.sceneChanged() && !nearFinish() && !lost())
      return true;
    state_.PauseTiming();
    ok_ = restart();
    state_.ResumeTiming();
    return ok_;
  }

  // The game left or reloaded its scene, or the run was lost.
  bool runOver() const { return launch_.sceneChanged() || lost(); }

  int countInScene(bool helicopters) {
    Engine& engine = launch_.engine();
    int count = 0;
    for (SceneObject* root : engine.activeScene().roots())
      count +=
          helicopters
              ? static_cast<int>(root->getComponentsInChildren<PoliceHopterControl>(true).size())
              : static_cast<int>(root->getComponentsInChildren<CrashObj>(true).size());
    return count;
  }

 private:
  bool nearFinish() {
    WorldMoover& m = mover();
    const bool finalPlaced = m.WorldCount > m.WorldStepCount;
    return finalPlaced && m.PlayerBase->node().position().z >
                              m.finalWourldObj->node().position().z - kRestartShort;
  }

  bool lost() const { return ORBEKData::Fatal_Game != lostBefore_; }

  bool restart() {
    lostBefore_ = ORBEKData::Fatal_Game;
    for (int attempt = 0; attempt < 3; ++attempt) {
      if (!launch_.loadGame()) {
        state_.SkipWithError(launch_.error().c_str());
        return false;
      }
      Engine& engine = launch_.engine();
      scaleScene(engine, scale_);
      engine.createObject("StepStart").addComponent<StepStartMark>();
      for (int i = 0; i < kWarmUpFrames && !launch_.sceneChanged(); ++i)
        launch_.frame(kFrame);
      if (!launch_.sceneChanged() && !lost())
        return true;
      lostBefore_ = ORBEKData::Fatal_Game;
    }
    state_.SkipWithError("the game ends its run during the warm-up every time");
    return false;
  }

  benchmark::State& state_;
  int scale_;
  int32_t lostBefore_ = 0;
  bench::GameLaunch launch_;
  bool ok_ = false;
};

double median(std::vector<double>& samples) {
  if (samples.empty())
    return 0.0;
  auto middle = samples.begin() + static_cast<std::ptrdiff_t>(samples.size() / 2);
  std::nth_element(samples.begin(), middle, samples.end());
  return *middle;
}

// What a frame did besides riding: placed a block or took a stuff object back, built the next
// scene ahead (the frame that starts the asynchronous load and those that prepare it), ended a
// run (an arrest or a crash saves the records to a file). Taken before the frame, asked after.
class FrameWatch {
 public:
  explicit FrameWatch(Play& play)
      : play_(play),
        placed_(play.mover().WorldCount),
        free_(play.mover().freeStuff.size()),
        buildingAhead_(buildingNow()),
        runsEnded_(runsEndedNow()) {}
  bool placedNothing() const {
    return play_.mover().WorldCount == placed_ && play_.mover().freeStuff.size() == free_;
  }
  bool builtNothingAhead() const { return !buildingAhead_ && !buildingNow(); }
  bool endedARun() const { return runsEndedNow() != runsEnded_; }

 private:
  bool buildingNow() const { return play_.launch().engine().scenes().asyncLoadPreparing(); }
  static int32_t runsEndedNow() { return ORBEKData::Fatal_Game + ORBEKData::Final_Game; }

  Play& play_;
  int32_t placed_;
  size_t free_;
  bool buildingAhead_;
  int32_t runsEnded_;
};

void BM_GameFrame(benchmark::State& state) {
  const int scale = static_cast<int>(state.range(0));
  Play play(state, scale);
  if (!play.ok())
    return;
  const auto iterations = static_cast<size_t>(state.max_iterations);
  std::vector<double> frameTimes;
  frameTimes.reserve(iterations);
  for (std::vector<double>* v : {&marks.step, &marks.physics, &marks.bullet}) {
    v->clear();
    v->reserve(2 * iterations);  // a frame holds two steps at most: nothing grows in the frames
  }
  double syncInFrames = 0.0;
  long long frames = 0, steps = 0, allocations = 0, inPlainFrames = 0, inQuietFrames = 0,
            plainFrames = 0, inSteadyFrames = 0, steadyFrames = 0, inRunEndFrames = 0, dropped = 0;
  for (auto _ : state) {
    if (!play.keepPlaying())
      return;
    const FrameWatch watch(play);
    const size_t objects = play.launch().engine().objectCount();
    const size_t stepsBefore = marks.step.size();
    const double syncBefore = marks.syncUs;
    const long long allocationsBefore = bench::allocationCount.load();
    Clock::time_point begin, end;
    {
      const bench::AllocationTrace trace;
      marks.recording = true;
      begin = Clock::now();
      play.launch().frame(kFrame);
      end = Clock::now();
      marks.recording = false;
    }
    const long long made = bench::allocationCount.load() - allocationsBefore;
    if (play.launch().sceneChanged()) {
      ++dropped;  // the game loaded a scene in this frame: no frame of play
      for (std::vector<double>* v : {&marks.step, &marks.physics, &marks.bullet})
        v->resize(stepsBefore);
      continue;
    }
    allocations += made;
    ++frames;
    steps += static_cast<long long>(marks.step.size() - stepsBefore);
    syncInFrames += marks.syncUs - syncBefore;
    frameTimes.push_back(microseconds(end - begin));
    if (watch.placedNothing()) {
      inPlainFrames += made;
      ++plainFrames;
      if (play.launch().engine().objectCount() == objects)
        inQuietFrames += made;
      if (watch.endedARun()) {
        inRunEndFrames += made;
        if (made > 0)
          bench::traceMark("a frame that ended the run");
      } else if (watch.builtNothingAhead()) {
        inSteadyFrames += made;
        ++steadyFrames;
        if (made > 0)
          bench::traceMark("a steady frame");
      } else if (made > 0) {
        bench::traceMark("a frame of the next scene's build");
      }
    } else if (made > 0) {
      bench::traceMark("a frame that placed a block");
    }
  }
  double physicsSum = 0.0, bulletSum = 0.0;
  for (double us : marks.physics)
    physicsSum += us;
  for (double us : marks.bullet)
    bulletSum += us;
  const auto perFrame = [frames](double total) {
    return total / static_cast<double>(std::max(frames, 1LL));
  };
  state.counters["frame_us"] = median(frameTimes);
  state.counters["step_us"] = median(marks.step);
  state.counters["physics_us"] = median(marks.physics);
  state.counters["bullet_us"] = median(marks.bullet);
  state.counters["query_sync_us"] = perFrame(syncInFrames);
  state.counters["physics_ratio"] = (physicsSum + syncInFrames) / bulletSum;
  state.counters["timed_frames"] = static_cast<double>(frames);
  state.counters["timed_steps"] = static_cast<double>(steps);
  state.counters["allocs_per_frame"] = perFrame(static_cast<double>(allocations));
  state.counters["allocs_in_plain_frames"] = static_cast<double>(inPlainFrames);
  state.counters["allocs_in_quiet_frames"] = static_cast<double>(inQuietFrames);
  state.counters["plain_frames"] = static_cast<double>(plainFrames);
  state.counters["allocs_in_steady_frames"] = static_cast<double>(inSteadyFrames);
  state.counters["steady_frames"] = static_cast<double>(steadyFrames);
  state.counters["allocs_in_run_end_frames"] = static_cast<double>(inRunEndFrames);
  state.counters["dropped_frames"] = static_cast<double>(dropped);
  state.counters["crash_objects"] = play.countInScene(false);
  state.counters["helicopters"] = play.countInScene(true);
}

// ---- shots

// Frames a shot is followed at most before it counts as unfinished.
constexpr int kShotFrames = 1000;
// Frames followed after its grenade has gone off: the trail's and the blast's two seconds
// and a little more.
constexpr int kEffectFrames = 110;
// Frames waited at most for a target ahead.
constexpr int kTargetWaitFrames = 500;

// The nearest helicopter ahead within the gun's reach that no grenade is fired at yet.
CrashObj* nearestTarget(const SimpleGun& gun) {
  const float gunZ = gun.node().position().z;
  CrashObj* nearest = nullptr;
  float best = gun.DistWork;
  for (CrashObj* candidate : gun.CrashObjects) {
    if (candidate->Used() || !candidate->IsHopter || !candidate->object().activeInHierarchy())
      continue;
    const float dz = candidate->node().position().z - gunZ;
    if (dz > 0.0f && dz < best) {
      best = dz;
      nearest = candidate;
    }
  }
  return nearest;
}

// The frames of one shot and what they allocated outside placements and the next scene's
// build.
struct ShotCount {
  long long frames = 0;
  long long allocations = 0;
};

// Plays one frame of a shot; false when the run ended in it (the shot is then unfinished).
bool shotFrame(Play& play, ShotCount& count) {
  const FrameWatch watch(play);
  const long long before = bench::allocationCount.load();
  {
    const bench::AllocationTrace trace;
    play.launch().frame(kFrame);
  }
  const long long made = bench::allocationCount.load() - before;
  if (play.runOver()) {
    bench::traceMark("a frame that ended the run");
    return false;
  }
  if (!watch.placedNothing() || !watch.builtNothingAhead()) {
    bench::traceMark("a frame that placed a block or built the next scene");
    return true;
  }
  ++count.frames;
  count.allocations += made;
  if (made > 0)
    bench::traceMark("a frame of a shot");
  return true;
}

// A shot of the hand gun in play at a helicopter ahead, fired as the lock-on fires it
// (SimpleGun::Event at the target held), and followed until its grenade has gone off and its
// trail and blast have faded: its flight, the helicopter shot down and its wreck. One iteration is
// one shot. Lost runs are restarted, so every shot is fired in a run still being played. Counted:
// the heap allocations of the shots' frames that place no block and build no next scene. (The time
// of an iteration includes the wait for a target and any restart: it is no figure of the game.)
void BM_GameShot(benchmark::State& state) {
  Play play(state, 1);
  if (!play.ok())
    return;
  ShotCount count;
  long long shots = 0, unfinished = 0;
  for (auto _ : state) {
    CrashObj* target = nullptr;
    for (int wait = 0; wait < kTargetWaitFrames && target == nullptr; ++wait) {
      if (!play.keepPlaying())
        return;
      target = nearestTarget(*SimpleGun::_localGun);
      if (target == nullptr) {
        play.launch().frame(kFrame);
        bench::traceMark("a frame waiting for a target");
      }
    }
    if (target == nullptr) {
      state.SkipWithError("no street object came within the gun's reach");
      return;
    }
    SimpleGun& gun = *SimpleGun::_localGun;
    gun.DO = target;
    const long long beforeShot = bench::allocationCount.load();
    {
      const bench::AllocationTrace trace;
      gun.Event();
    }
    count.allocations += bench::allocationCount.load() - beforeShot;
    bench::traceMark("a frame of a shot: the trigger");
    ++shots;
    bool finished = false;
    for (int frame = 0; frame < kShotFrames && !finished; ++frame) {
      if (!shotFrame(play, count))
        break;
      finished = play.launch().engine().findObject("Granate(Clone)") == nullptr;
    }
    for (int frame = 0; finished && frame < kEffectFrames; ++frame)
      finished = shotFrame(play, count);
    if (!finished)
      ++unfinished;
  }
  state.counters["shots"] = static_cast<double>(shots);
  state.counters["unfinished_shots"] = static_cast<double>(unfinished);
  state.counters["shot_frames"] = static_cast<double>(count.frames);
  state.counters["allocs_per_shot"] =
      static_cast<double>(count.allocations) / static_cast<double>(std::max(shots, 1LL));
}

BENCHMARK(BM_GameShot)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(40)
    ->Repetitions(9)
    ->Apply(orbek::bench::withMinAndMax)
    ->ReportAggregatesOnly(true);

BENCHMARK(BM_GameFrame)
    ->Arg(1)
    ->Arg(4)
    ->Arg(16)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(2000)
    ->Repetitions(9)
    ->Apply(orbek::bench::withMinAndMax)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
