// Per-frame cost of the calibration services while a player calibrates: the phone-sensor head
// rotation turning with the head, and the camera view receiving a progress report every frame
// (its stream and close timer running). Both must allocate nothing per frame; allocations are
// counted after a warm-up of as many frames as an iteration plays.
#include <benchmark/benchmark.h>

#include "calibration/IMURotation.h"
#include "calibration/RGBCalibrationVisualizer.h"
#include "calibration/TPoseCalibration.h"
#include "platform/core/Maths.h"
#include "platform/input/DeviceAxes.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Text3D.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Node.h"
#include "platform/scene/SceneObject.h"
#include "settings/ORBEKSittings.h"
#include "support/AllocationCounter.h"
#include "support/MinMax.h"
#include "tracking/TrackingLoader.h"
#include "tracking/TrackingManager.h"

namespace {

using namespace orbek;

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kFrames = 1000;

void report(benchmark::State& state, long long allocations) {
  const double frames = static_cast<double>(kFrames) * static_cast<double>(state.iterations());
  state.counters["per_frame"] =
      benchmark::Counter(frames, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["allocs_per_frame"] = static_cast<double>(allocations) / frames;
}

// Sensor mode (the compass pull runs too), the head turning at 40 degrees a second.
void BM_HeadRotationFrame(benchmark::State& state) {
  Engine engine;
  engine.system<InputSystem>();
  auto* settings = engine.createObject("Settings").addComponent<ORBEKSittings>();
  settings->mode = ORBEKSittings::modesGame::Sensor;
  settings->Inicializate();
  engine.createObject("Head").addComponent<IMURotation>();
  glm::quat head = math::kIdentity;
  const auto frame = [&] {
    const glm::quat previous = head;
    head = math::euler(0.0f, 40.0f * kFrame, 0.0f) * head;
    Input::injectGyroscope(DeviceAxes::gyroscopeFor(head, previous, kFrame, glm::vec3(0.0f)));
    Input::injectCompass(DeviceAxes::compassFor(head));
    engine.advanceFrame(kFrame);
  };
  for (int i = 0; i < kFrames; ++i)  // warm-up: what is made on first use is made now
    frame();
  long long allocations = 0;
  for (auto _ : state) {
    const long long before = bench::allocationCount.load();
    for (int i = 0; i < kFrames; ++i)
      frame();
    allocations += bench::allocationCount.load() - before;
  }
  report(state, allocations);
}
BENCHMARK(BM_HeadRotationFrame)->Unit(benchmark::kMillisecond)->Apply(orbek::bench::withMinAndMax);

// The view streaming through a held pose: one progress report a frame, rising slowly.
void BM_CalibrationViewHoldFrame(benchmark::State& state) {
  TrackingLoader::initState = TrackingInitState::INIT_OK;
  Engine engine;
  SceneObject& root = engine.createObject("View");
  root.setActive(false);
  const auto child = [&](const char* name) -> SceneObject& {
    SceneObject& made = engine.createObject(name);
    made.node().setParent(&root.node(), false);
    return made;
  };
  auto* view = root.addComponent<RGBCalibrationVisualizer>();
  view->sprt = child("Image").addComponent<MeshRenderer>();
  view->sprtColor = child("UserImage").addComponent<MeshRenderer>();
  view->BackGround = &child("BackGround");
  view->ConnectionLostItems = &child("ConnectionLost");
  view->VisualiserItems = &child("Visualiser");
  view->progressText = child("Progress").addComponent<Text3D>();
  root.setActive(true);
  engine.advanceFrame(kFrame);
  for (int i = 0; i < 10; ++i)
    engine.advanceFrame(kFrame);
  // The view has looked at the start-up; with no tracker behind it, the manager that the view
  // asked for must not pump one (the tracker's own cost is not measured here).
  TrackingLoader::initState = TrackingInitState::INIT_TRACKING_NOT_SUPPORTED;
  TPoseCalibration::onStart.raise();
  const auto frames = [&] {
    for (int i = 0; i < kFrames; ++i) {
      TPoseCalibration::onProgress.raise(0.5f);
      engine.advanceFrame(kFrame);
    }
  };
  frames();  // warm-up: what is made on first use is made now
  long long allocations = 0;
  for (auto _ : state) {
    const long long before = bench::allocationCount.load();
    frames();
    allocations += bench::allocationCount.load() - before;
  }
  report(state, allocations);
}
BENCHMARK(BM_CalibrationViewHoldFrame)
    ->Unit(benchmark::kMillisecond)
    ->Apply(orbek::bench::withMinAndMax);

}  // namespace

BENCHMARK_MAIN();
