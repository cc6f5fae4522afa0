// Cost of the calibration's frame step while the player is tracked: searching for the pose
// (the pose test every frame) and holding it (the hold check every frame), with the floor
// and orientation component pulling the pitch under a fast-turning phone; 1,000 frames of
// 1/60 s each, allocations counted.
#include <benchmark/benchmark.h>

#include "calibration/CalibrationInfo.h"
#include "calibration/TPoseCalibration.h"
#include "platform/bodytracking/SkeletonData.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "platform/scene/Engine.h"
#include "support/AllocationCounter.h"
#include "tracking/CurrentUserTracker.h"

namespace {

using orbek::bt::JointType;

// Arms level (a T-pose) or hanging (no pose), 2 m in front of the sensor.
void showUser(bool armsOut) {
  orbek::bt::Skeleton skeleton;
  skeleton.ID = 1;
  const float drop = armsOut ? 0.0f : 500.0f;
  const float in = armsOut ? 0.0f : 450.0f;
  const struct {
    JointType type;
    orbek::bt::Vector3 at;
  } joints[] = {
      {JointType::Head, {0, 1700, 2000}},
      {JointType::Neck, {0, 1500, 2000}},
      {JointType::Torso, {0, 1250, 2000}},
      {JointType::LeftShoulder, {180, 1450, 2000}},
      {JointType::LeftElbow, {480 - in / 2, 1450 - drop / 2, 2000}},
      {JointType::LeftWrist, {730 - in, 1450 - drop, 2000}},
      {JointType::RightShoulder, {-180, 1450, 2000}},
      {JointType::RightElbow, {-480 + in / 2, 1450 - drop / 2, 2000}},
      {JointType::RightWrist, {-730 + in, 1450 - drop, 2000}},
  };
  for (const auto& j : joints) {
    skeleton.joint(j.type).Real = j.at;
    skeleton.joint(j.type).Confidence = 1.0f;
  }
  orbek::bt::SkeletonData data;
  data.reset(0);
  data.addSkeleton(skeleton);
  orbek::CurrentUserTracker::HandleSkeletonUpdate(data);
}

void BM_CalibrationFrames(benchmark::State& state) {
  const bool holding = state.range(0) != 0;
  orbek::Engine engine;
  engine.system<orbek::InputSystem>();
  orbek::SceneObject& object = engine.createObject("Calibration");
  object.setActive(false);
  auto* calibration = object.addComponent<orbek::TPoseCalibration>();
  calibration->calibrationTime = 1.0e9f;  // the hold never ends
  auto* info = object.addComponent<orbek::CalibrationInfo>();
  info->useCalibrationSensorOrientation = true;
  object.setActive(true);
  orbek::TPoseCalibration::onProgress.subscribe([](float) {});
  orbek::GyroscopeReading reading;
  reading.rotationRateUnbiased = {0.0f, 1.0f, 0.0f};  // radians per second: a fast turn
  orbek::Input::injectGyroscope(reading);
  showUser(holding);
  engine.advanceFrame(1.0f / 60.0f);  // start hooks; the pose found when holding
  long long allocations = 0;
  for (auto _ : state) {
    const long long before = orbek::bench::allocationCount.load();
    for (int frame = 0; frame < 1000; ++frame)
      engine.advanceFrame(1.0f / 60.0f);
    allocations += orbek::bench::allocationCount.load() - before;
  }
  if (calibration->calibrationStarted != holding)
    state.SkipWithError("the pose was not in the state this case measures");
  state.counters["per_frame"] =
      benchmark::Counter(1000.0 * static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["allocs_per_frame"] =
      static_cast<double>(allocations) / (1000.0 * static_cast<double>(state.iterations()));
}
BENCHMARK(BM_CalibrationFrames)->ArgName("holding")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
