// The whole game in one process, as a player in front of the simulated sensor plays it: the
// launch from the consent screen, the tracking start-up answered from its own thread, the
// T-pose calibration in the menu, then the ride for half a minute of game time while the
// person leans, aims and punches. Built and run only under ThreadSanitizer (label "long"),
// where a data race between the main thread and the tracking threads fails the run.
#include <string>

#include <gtest/gtest.h>

#include "LogCapture.h"
#include "platform/app/Preferences.h"
#include "platform/bodytracking/SimulatedSensor.h"
#include "scenes/LaunchFixture.h"
#include "services/PrivacyPolicyController.h"
#include "settings/ORBEKSittings.h"

namespace orbek {
namespace {

using testing::Launch;

// Long enough for the held T-pose to calibrate and the menu's intro to end.
constexpr int kMenuFrames = 330;
// Half a minute of the ride at the launch's frame rate.
constexpr int kRideFrames = 1800;
// The person changes what they do this often, in frames.
constexpr int kMoveEvery = 45;

// Something a player does during the ride: lean, aim the gun arm, punch.
void move(bt::SimulatedPerson& person, int turn) {
  const float leans[] = {-15.0f, 0.0f, 15.0f, 0.0f};
  const glm::vec3 aims[] = {{-1.0f, 0.2f, -1.0f}, {0.0f, 0.3f, -1.0f}, {1.0f, 0.1f, -1.0f}};
  person.setLean(leans[turn % 4]);
  person.aimRightArm(aims[turn % 3]);
  if (turn % 5 == 0)
    person.punch(bt::SimHand::Left);
}

TEST(WholeGameRun, FromTheLaunchThroughTheCalibratedMenuIntoHalfAMinuteOfTheRide) {
  testing::LogCapture log;
  Preferences::setInt("acceptedprivacy", PrivacyPolicyController::kConsentGiven);
  Launch game("sim");
  bt::SimulatedPerson& person = game.sensor()->person();
  person.setPose(bt::SimPose::NaturalTPose);
  ASSERT_TRUE(game.start());
  ASSERT_TRUE(game.framesUntilScene("StartMenu", 8));
  ASSERT_TRUE(ORBEKSittings::Sensor());
  game.frames(kMenuFrames);

  ASSERT_TRUE(game.load("Game"));
  person.setPose(bt::SimPose::Standing);
  for (int frame = 0; frame < kRideFrames; ++frame) {
    if (frame % kMoveEvery == 0)
      move(person, frame / kMoveEvery);
    game.frames(1);
  }
  EXPECT_TRUE(ORBEKSittings::Sensor());
  for (const std::string& line : log.lines())
    EXPECT_NE(line.rfind("error", 0), 0u) << line;
}

}  // namespace
}  // namespace orbek
