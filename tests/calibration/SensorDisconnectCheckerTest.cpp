/*
 * Checks that sensor issues from the tracker are passed on as time-outs, and that the end of a
 * problem is passed on once as a reconnection. The fixture's tests raise the tracker's issue event
 * and the new texture event by hand, in sequences spelled as letters. The last test runs the same
 * path with a simulated sensor, the tracking manager and the texture creator, where the timing
 * comes from the tracker.
 */
#include "calibration/SensorDisconnectChecker.h"

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "LogCapture.h"
#include "platform/bodytracking/SimulatedSensor.h"
#include "platform/bodytracking/SimulatedSensorControls.h"
#include "platform/bodytracking/Tracker.h"
#include "platform/input/InputSystem.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"
#include "tracking/BackTextureCreator.h"
#include "tracking/ScriptedBackend.h"
#include "tracking/TrackingLoader.h"
#include "tracking/TrackingManager.h"

namespace orbek {
namespace {

// How often each event was raised.
struct ConnectionEvents {
  int timeOuts = 0;
  int reconnects = 0;
  // The handlers hold this object's address, so it must stay in place while they are subscribed.
  // Assigning a fresh value to it resets the counts and leaves the subscriptions working.
  void listen() {
    SensorDisconnectChecker::SensorConnectionTimeOut.subscribe([this] { ++timeOuts; });
    SensorDisconnectChecker::SensorReconnected.subscribe([this] { ++reconnects; });
  }
};

void raiseIssueUpdate(bool sensorIssue) {
  bt::IssuesData data;
  data.reset(1);
  if (sensorIssue)
    data.setSensorIssue(bt::SensorIssue{0.5f});
  bt::Tracker::onIssueUpdateEvent.raise(data);
}

void raiseNewTexture() {
  // The textures are null because only their arrival matters to the checker.
  BackTextureCreator::newTextureEvent.raise(nullptr, nullptr);
}

class SensorDisconnectCheckerTest : public ::testing::Test {
 protected:
  SensorDisconnectCheckerTest() {
    checker = engine.createObject("Watch").addComponent<SensorDisconnectChecker>();
    events.listen();
  }

  // 'I' an issue update with a sensor issue, 'C' one without, 'T' a new camera texture.
  void play(const std::string& steps) {
    // Anything other than 'T' is an issue update, and of those only 'I' carries a sensor issue.
    for (char step : steps) {
      if (step == 'T')
        raiseNewTexture();
      else
        raiseIssueUpdate(step == 'I');
    }
  }

  Engine engine;
  SensorDisconnectChecker* checker = nullptr;
  ConnectionEvents events;
};

TEST_F(SensorDisconnectCheckerTest, RelaysIssuesAndTheirEnd) {
  struct Case {
    const char* name;
    const char* steps;
    int timeOuts;
    int reconnects;
    bool problem;
  };
  // Each issue raises a time-out, but only the first sign of recovery raises a reconnection. In
  // "ITC" the texture ends the problem and the clear finds none left: 1 and 1. In "ITI" the second
  // issue opens a new problem, giving 2 time-outs, 1 reconnection and the flag still set.
  const Case cases[] = {
      {"three issues, then cleared", "IIIC", 3, 1, false},
      {"no issue while connected", "CC", 0, 0, false},
      {"texture while connected", "TT", 0, 0, false},
      {"texture ends a problem", "IT", 1, 1, false},
      {"texture ends it before the sensor clears it", "ITI", 2, 1, true},
      {"cleared twice", "ICC", 1, 1, false},
      {"texture and clear after one problem", "ITC", 1, 1, false},
      {"a second problem", "ICIC", 2, 2, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The same checker serves all rows and "ITI" leaves its flag set; with a leftover flag, a row
    // starting with 'C' or 'T' would count a reconnection too many.
    checker->connectionProblem = false;
    events = {};
    play(c.steps);
    EXPECT_EQ(events.timeOuts, c.timeOuts);
    EXPECT_EQ(events.reconnects, c.reconnects);
    EXPECT_EQ(checker->connectionProblem, c.problem);
  }
}

TEST_F(SensorDisconnectCheckerTest, HearsNothingWhileDisabled) {
  // The issue played while disabled must not set the flag either, or enabling the checker again
  // would begin with a stale problem.
  checker->setEnabled(false);
  play("IT");
  EXPECT_EQ(events.timeOuts, 0);
  EXPECT_FALSE(checker->connectionProblem);

  checker->setEnabled(true);
  play("IT");
  EXPECT_EQ(events.timeOuts, 1);
  EXPECT_EQ(events.reconnects, 1);

  engine.destroy(checker->object());
  engine.flushDestroyed();
  EXPECT_TRUE(bt::Tracker::onIssueUpdateEvent.empty());
  EXPECT_TRUE(BackTextureCreator::newTextureEvent.empty());
}

// The simulated sensor unplugged with its key and plugged in again, through the tracker, the
// tracking manager and the camera texture, as the running game has them.
TEST(SensorDisconnectCheckerSim, UnplugKeyRaisesTimeOutsAndPluggingInReconnectsOnce) {
  testing::LogCapture log;
  bt::SimulatedSensorSettings settings;
  settings.startupDelaySeconds = 0.0;
  auto sensor = std::make_shared<bt::SimulatedSensor>(settings);
  bt::SimulatedSensorControls controls(*sensor);
  Engine engine;
  engine.system<InputSystem>();
  TrackingLoader::setPollSleep(testing::passPollInterval);
  // Set before the manager is added, so that tracking starts on this sensor.
  bt::Tracker::setBackend(sensor);
  SceneObject& tracking = engine.createObject("Tracking");
  tracking.addComponent<TrackingManager>();
  tracking.addComponent<BackTextureCreator>();
  engine.createObject("Watch").addComponent<SensorDisconnectChecker>();
  ConnectionEvents events;
  events.listen();
  const auto run = [&](float seconds) {
    constexpr float kFrame = 1.0f / 30.0f;
    // The time is summed in floats, so a run can be a frame longer than the division suggests; the
    // checks below leave room for that.
    for (float t = 0.0f; t < seconds; t += kFrame)
      engine.advanceFrame(kFrame);
  };

  run(1.0f);
  EXPECT_EQ(events.timeOuts, 0);

  // The same key unplugs and plugs in, so a press that was not taken would turn the rest of the
  // test round; hence the ASSERT.
  ASSERT_TRUE(controls.keyDown('k'));  // unplugged
  run(0.3f);
  EXPECT_EQ(events.timeOuts, 0);  // the tracker has not given up on it yet
  // Brings the silence to about 2.3 s: reports at 0.5 and 1.5 s make the two expected below.
  run(2.0f);
  // Reported after half a second of silence, then once a second.
  EXPECT_GE(events.timeOuts, 2);
  EXPECT_EQ(events.reconnects, 0);

  // After the sensor is back this count must not rise, and the many images of the next second must
  // give a single reconnection.
  const int timeOutsBefore = events.timeOuts;
  ASSERT_TRUE(controls.keyDown('k'));  // plugged in again
  run(1.0f);
  EXPECT_EQ(events.timeOuts, timeOutsBefore);
  EXPECT_EQ(events.reconnects, 1);
}

}  // namespace
}  // namespace orbek
