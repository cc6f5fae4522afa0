// Cost of posing the player's avatar: the game's player template in sensor mode, its frame
// step (head, both models from the skeleton, lean, steering) run 1,000 times on the simulated
// person's skeleton, with the character's animator holding its lean blend.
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
#include "tracking/CurrentUserTracker.h"
#include "tracking/TrackingManager.h"

namespace {

// Step of the warm-up frames only; the timed loop does not advance the engine.
constexpr float kFrame = 1.0f / 30.0f;
// Frames the simulated sensor is given to start and deliver its first skeleton.
constexpr int kWarmUpFrames = 120;

// Builds a small scene, warms it up until a user is tracked, then times the avatar's frame hook
// alone.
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
  // Installed before the tracking manager below is created, so the warm-up frames run on the
  // simulated sensor.
  orbek::bt::Tracker::setBackend(std::make_shared<orbek::bt::SimulatedSensor>(sensorSettings));
  orbek::Engine engine;
  engine.system<orbek::InputSystem>();
  auto* settings = engine.createObject("Settings").addComponent<orbek::ORBEKSittings>();
  // The mode is chosen before Inicializate and before the player exists, so both start out in
  // sensor mode.
  settings->mode = orbek::ORBEKSittings::modesGame::Sensor;
  settings->Inicializate();
  engine.createObject("TrackingManager").addComponent<orbek::TrackingManager>();
  engine.createObject("CurrentUser").addComponent<orbek::CurrentUserTracker>();
  orbek::SceneObject& player = orbek::Templates::instantiate(engine, "PlayerAvatar");
  auto* avatar = player.getComponent<orbek::RiggedAvatar>();
  // Ends at the first tracked user, 0 meaning none yet, and gives up after 120 frames of 1/30 s,
  // which is 4 s of engine time.
  for (int i = 0; i < kWarmUpFrames && orbek::CurrentUserTracker::CurrentUser() == 0; ++i)
    engine.advanceFrame(kFrame);
  // Without a tracked user the loop would time an avatar with no skeleton to follow, so the run is
  // reported as an error instead.
  if (orbek::CurrentUserTracker::CurrentUser() == 0) {
    state.SkipWithError("the simulated person was never tracked");
    return;
  }
  long long allocations = 0;
  // The hook is called directly, so the sensor, the tracking and the other components add nothing
  // to the time.
  for (auto _ : state) {
    const long long before = orbek::bench::allocationCount.load();
    for (int i = 0; i < 1000; ++i)
      avatar->onFrame();
    allocations += orbek::bench::allocationCount.load() - before;
  }
  const double frames = 1000.0 * static_cast<double>(state.iterations());
  // Rate and invert together give seconds per frame: an iteration of 20 ms holds 1,000 frames, so
  // it shows 20 microseconds.
  state.counters["per_frame"] =
      benchmark::Counter(frames, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["allocs_per_frame"] = static_cast<double>(allocations) / frames;
}
BENCHMARK(BM_AvatarThousandFrames)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
