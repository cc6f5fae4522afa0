// A start-menu calibration as the running game has it, with the simulated sensor: the person
// holds a natural T-pose in front of a sensor 0.9 m up and tilted 5 degrees down, and the
// calibration places the sensor. The same session recorded and played back places it alike.
#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "SimCalibrationFixture.h"
#include "platform/bodytracking/ReplayBackend.h"
#include "platform/bodytracking/TrackingRecorder.h"
#include "platform/core/ClassState.h"

namespace orbek {
namespace {

using J = bt::JointType;

constexpr float kSensorHeight = 0.9f;
constexpr float kSensorPitch = 5.0f;
constexpr float kCalibrationTime = 2.0f;
// The longest a calibration may take from the frame that found the pose: the hold, a frame
// more when the summed frame times fall a hair short of it, and the frame that declares the
// success (and a little for the rounding of the clock).
constexpr double kLongestHold = kCalibrationTime + 2.0 * testing::CalibrationChain::kFrame + 1e-4;

struct Placement {
  glm::quat pitch;
  float floorHeight;
  double held;
  glm::vec3 spine;  // Neck - Torso as the sensor saw it at the success, millimetres
};

// Runs the chain until the first calibration and reads what it set.
Placement calibrate(testing::CalibrationChain& chain) {
  EXPECT_TRUE(chain.runUntilComplete(3.0f * kCalibrationTime));
  const bt::Skeleton& seen = *CurrentUserTracker::CurrentSkeleton();
  const glm::vec3 spine = TrackingUtils::ToVector3(seen.GetJoint(J::Neck)) -
                          TrackingUtils::ToVector3(seen.GetJoint(J::Torso));
  return {CalibrationInfo::SensorOrientation(), CalibrationInfo::FloorHeight(),
          chain.completedAt - chain.startedAt, spine};
}

void stopTracking(testing::CalibrationChain& chain) {
  chain.engine.destroy(*chain.engine.findObject("TrackingManager"));
  chain.engine.flushDestroyed();
}

TEST(CalibrationEndToEnd, NaturalTPosePlacesTheSensorAndTheReplayAgrees) {
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() /
      ("orbek-calibration-e2e-" +
       std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + ".orbtrk");

  Placement live{};
  {
    auto sensor = std::make_shared<bt::SimulatedSensor>(testing::instantStartUp());
    sensor->setPlacement(kSensorHeight, kSensorPitch);
    sensor->person().setPose(bt::SimPose::NaturalTPose);
    bt::Tracker::setBackend(sensor);
    std::string error;
    auto recorder = bt::TrackingRecorder::create(file, sensor->fieldOfView(), error);
    ASSERT_TRUE(recorder) << error;
    bt::Tracker::setRecorder(recorder);

    testing::CalibrationChain chain(kCalibrationTime);
    live = calibrate(chain);
    EXPECT_EQ(chain.fails, 0);
    EXPECT_LT(chain.worstSegment, chain.calibration->maxAngle);
    stopTracking(chain);
    recorder->close();
  }

  // The calibration waited out the hold in real time.
  EXPECT_GT(live.held, kCalibrationTime);
  EXPECT_LE(live.held, kLongestHold);
  // The pitch stands the spine up: nothing of it is left leaning towards or away from the
  // sensor, and only the person's side sway (a degree at most) keeps it off the vertical.
  const glm::vec3 worldSpine = live.pitch * live.spine;
  EXPECT_NEAR(worldSpine.z, 0.0f, 0.5f);  // millimetres
  EXPECT_LT(math::angle(worldSpine, math::kUp), 1.5f);
  // The person's front-to-back sway is half a degree at most.
  EXPECT_LT(math::angle(live.pitch, math::euler(kSensorPitch, 0, 0)), 0.6f);
  EXPECT_NEAR(live.floorHeight, kSensorHeight, 0.001f);

  ClassState::resetAll();
  std::string error;
  bt::ReplaySettings settings;
  settings.loop = false;
  settings.startupDelaySeconds = 0.0;
  auto replay = bt::ReplayBackend::load(file, settings, error);
  ASSERT_TRUE(replay) << error;
  bt::Tracker::setBackend(replay);
  Placement replayed{};
  {
    testing::CalibrationChain chain(kCalibrationTime);
    replayed = calibrate(chain);
    stopTracking(chain);
  }
  EXPECT_EQ(replayed.spine, live.spine);
  EXPECT_EQ(replayed.pitch, live.pitch);
  EXPECT_EQ(replayed.floorHeight, live.floorHeight);
  EXPECT_NEAR(replayed.held, live.held, 1e-9);
  std::filesystem::remove(file);
}

}  // namespace
}  // namespace orbek
