// Cost of posing the player's avatar: the game's player template in sensor mode, its frame
// step (head, both models from the skeleton, lean, steering) timed in 1,000 frames of the
// simulated person leaning from side to side and swinging the aimed right arm, a new skeleton
// each frame, as in play. The avatar is switched off so that the engine's frame, which
// brings the sensor's next skeleton, does not pose it too: only the avatar's own step is
// timed, by the clock around it. Allocations are counted after a warm-up of 1,000 such frames.
#include <chrono>
#include <cmath>
#include <memory>

#include <benchmark/benchmark.h>

#include "platform/animation/AnimationComponents.h"
#include "platform/bodytracking/SimulatedSensor.h"
#include "platform/bodytracking/Tracker.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/PhysicsComponents.h"
#include "platform/render/RenderComponents.h"
#include "platform/scene/ContentDirectory.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Templates.h"
#include "player/PlayerComponents.h"
#include "player/RiggedAvatar.h"
#include "settings/ORBEKSittings.h"
#include "support/AllocationCounter.h"
#include "support/MinMax.h"
#include "tracking/CurrentUserTracker.h"
#include "tracking/TrackingManager.h"

namespace {

constexpr float kFrame = 1.0f / 30.0f;
// Frames the simulated sensor is given to start and deliver its first skeleton.
constexpr int kWarmUpFrames = 120;
// Frames timed in one iteration, and posed before any is counted.
constexpr int kFramesPerIteration = 1000;
// The person's movement: the lean's swing and the aimed arm's sweep.
constexpr float kLeanDegrees = 20.0f;
constexpr float kLeanPeriod = 3.0f;  // seconds
constexpr float kAimPeriod = 2.0f;   // seconds

using Clock = std::chrono::steady_clock;

// Moves the simulated person on to `seconds` into the dance.
void movePerson(orbek::bt::SimulatedPerson& person, float seconds) {
  const float tau = 6.2831853f;
  person.setLean(kLeanDegrees * std::sin(tau * seconds / kLeanPeriod));
  const float sweep = std::sin(tau * seconds / kAimPeriod);
  person.aimRightArm({0.5f * sweep, 0.2f * std::cos(tau * seconds / kAimPeriod), -1.0f});
}

void BM_AvatarThousandFrames(benchmark::State& state) {
  orbek::registerRenderComponents();
  orbek::registerPhysicsComponents();
  orbek::registerAnimationComponents();
  orbek::registerPlayerComponents();
  orbek::ContentDirectory::set(ORBEK_CONTENT_DIR);
  orbek::bt::SimulatedSensorSettings sensorSettings;
  sensorSettings.startupDelaySeconds = 0.0;
  sensorSettings.cols = 40;
  sensorSettings.rows = 30;
  auto sensor = std::make_shared<orbek::bt::SimulatedSensor>(sensorSettings);
  orbek::bt::Tracker::setBackend(sensor);
  orbek::Engine engine;
  engine.system<orbek::InputSystem>();
  auto* settings = engine.createObject("Settings").addComponent<orbek::ORBEKSittings>();
  settings->mode = orbek::ORBEKSittings::modesGame::Sensor;
  settings->Inicializate();
  engine.createObject("TrackingManager").addComponent<orbek::TrackingManager>();
  engine.createObject("CurrentUser").addComponent<orbek::CurrentUserTracker>();
  orbek::SceneObject& player = orbek::Templates::instantiate(engine, "PlayerAvatar");
  auto* avatar = player.getComponent<orbek::RiggedAvatar>();
  for (int i = 0; i < kWarmUpFrames && orbek::CurrentUserTracker::CurrentUser() == 0; ++i)
    engine.advanceFrame(kFrame);
  if (orbek::CurrentUserTracker::CurrentUser() == 0) {
    state.SkipWithError("the simulated person was never tracked");
    return;
  }
  avatar->setEnabled(false);
  float seconds = 0.0f;
  long long allocations = 0;
  // One frame of the dance: the person moves, the engine's frame brings the new skeleton, and
  // the avatar is posed on it. Returns the time of the posing alone; counts its allocations.
  const auto frame = [&] {
    seconds += kFrame;
    movePerson(sensor->person(), seconds);
    engine.advanceFrame(kFrame);
    const long long before = orbek::bench::allocationCount.load();
    const Clock::time_point begin = Clock::now();
    avatar->onFrame();
    const Clock::time_point end = Clock::now();
    allocations += orbek::bench::allocationCount.load() - before;
    return std::chrono::duration<double>(end - begin).count();
  };
  for (int i = 0; i < kFramesPerIteration; ++i)
    frame();
  allocations = 0;
  for (auto _ : state) {
    double posing = 0.0;
    for (int i = 0; i < kFramesPerIteration; ++i)
      posing += frame();
    state.SetIterationTime(posing);
  }
  const double frames = kFramesPerIteration * static_cast<double>(state.iterations());
  state.counters["per_frame"] =
      benchmark::Counter(frames, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["allocs_per_frame"] = static_cast<double>(allocations) / frames;
}
BENCHMARK(BM_AvatarThousandFrames)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Apply(orbek::bench::withMinAndMax);

}  // namespace

BENCHMARK_MAIN();
