// The simulated person in front of the simulated sensor, through the whole tracking chain:
// both of its T-poses calibrate, and moving about never does.
#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "SimCalibrationFixture.h"
#include "platform/core/ClassState.h"

namespace orbek {
namespace {

using bt::SimHand;
using bt::SimPose;
using bt::SimSweep;

constexpr float kCalibrationTime = 1.5f;

// A fresh process-like start per case: a sensor with the person, then the game's chain.
struct SimRun {
  explicit SimRun(SimPose pose, bool images = true) {
    ClassState::resetAll();
    sensor = std::make_shared<bt::SimulatedSensor>(testing::smallImages());
    bt::Tracker::setBackend(sensor);
    sensor->person().setPose(pose);
    chain.emplace(kCalibrationTime, true, images);
  }
  bt::SimulatedPerson& person() { return sensor->person(); }

  std::shared_ptr<bt::SimulatedSensor> sensor;
  std::optional<testing::CalibrationChain> chain;
};

TEST(SimulatedPersonCalibration, BothTPosesCalibrateWithEverySegmentInsideTheTolerance) {
  struct Case {
    std::string name;
    SimPose pose;
    float leastWorstSegment;  // how far from straight the pose at least is, degrees
  };
  const Case cases[] = {
      {"exact T-pose", SimPose::TPose, 0.0f},
      {"natural T-pose", SimPose::NaturalTPose, 15.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SimRun run(c.pose);
    testing::CalibrationChain& chain = *run.chain;
    ASSERT_TRUE(chain.runUntilComplete(5.0f));
    EXPECT_EQ(chain.starts, 1);
    EXPECT_EQ(chain.fails, 0);
    EXPECT_GE(chain.completedAt - chain.startedAt, kCalibrationTime);
    EXPECT_LT(chain.worstSegment, chain.calibration->maxAngle);
    EXPECT_GE(chain.worstSegment, c.leastWorstSegment);
    EXPECT_TRUE(chain.calibration->haveColibrate());
  }
}

TEST(SimulatedPersonCalibration, WalkingWavingAndPunchingNeverCalibrate) {
  // Called every frame with the person; starts the next motion when the last one is over.
  using Motion = std::function<void(bt::SimulatedPerson&)>;
  int next = 0;
  const Motion walkOutAndBack = [&next](bt::SimulatedPerson& person) {
    if (person.busy())
      return;
    if (next++ % 2 == 0)
      person.stepOut();
    else
      person.stepIn();
  };
  const Motion wave = [&next](bt::SimulatedPerson& person) {
    if (!person.busy())
      person.sweep(SimHand::Right, next++ % 2 == 0 ? SimSweep::Left : SimSweep::Right);
  };
  const Motion punch = [&next](bt::SimulatedPerson& person) {
    if (!person.busy())
      person.punch(next++ % 2 == 0 ? SimHand::Right : SimHand::Left);
  };
  struct Case {
    std::string name;
    SimPose pose;
    const Motion& motion;
  };
  const Case cases[] = {
      {"walking out and back standing", SimPose::Standing, walkOutAndBack},
      {"walking out and back in a T-pose", SimPose::TPose, walkOutAndBack},
      {"walking out and back in a natural T-pose", SimPose::NaturalTPose, walkOutAndBack},
      {"waving standing", SimPose::Standing, wave},
      {"waving from a T-pose", SimPose::TPose, wave},
      {"waving from a natural T-pose", SimPose::NaturalTPose, wave},
      {"punching standing", SimPose::Standing, punch},
      {"punching from a T-pose", SimPose::TPose, punch},
      {"punching from a natural T-pose", SimPose::NaturalTPose, punch},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    next = 0;
    SimRun run(c.pose, false);
    testing::CalibrationChain& chain = *run.chain;
    chain.run(0.1f);  // the tracker starts up; the person is seen once
    for (float t = 0.0f; t < 6.0f; t += testing::CalibrationChain::kFrame) {
      c.motion(run.person());
      chain.frame();
    }
    EXPECT_EQ(chain.completes, 0);
    EXPECT_FALSE(chain.calibration->haveColibrate());
    // Any hold the moving arms or body began was broken off again; from a T-pose the pose
    // was seen, standing it never was.
    EXPECT_GE(chain.starts, chain.fails);
    EXPECT_LE(chain.starts - chain.fails, 1);
    if (c.pose == SimPose::Standing)
      EXPECT_EQ(chain.starts, 0);
    else
      EXPECT_GT(chain.fails, 0);
  }
}

}  // namespace
}  // namespace orbek
