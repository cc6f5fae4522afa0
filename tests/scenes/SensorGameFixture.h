#pragma once

// The shipped game entered in sensor mode as a player enters it: the simulated person's
// natural T-pose calibrates the menu, the person then stands, and the ride is loaded.
#include <memory>

#include <gtest/gtest.h>
#include <glm/vec3.hpp>

#include "LaunchFixture.h"
#include "platform/app/Preferences.h"
#include "platform/bodytracking/SimulatedPerson.h"
#include "platform/scene/Node.h"
#include "player/SimpleGun.h"
#include "services/PrivacyPolicyController.h"
#include "settings/ORBEKSittings.h"

namespace orbek::testing {

// The natural T-pose held this long in the menu surely calibrates.
inline constexpr int kCalibrationFrames = 220;

inline void storeConsent() {
  Preferences::setInt("acceptedprivacy", PrivacyPolicyController::kConsentGiven);
}

// The avatar stands with its back to the sensor: a game direction, as the person points it.
inline glm::vec3 roomDirection(const glm::vec3& game) {
  return {-game.x, game.y, -game.z};
}

class SensorGameFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    storeConsent();
    game = std::make_unique<Launch>("sim");
    person().setPose(bt::SimPose::NaturalTPose);
    ASSERT_TRUE(game->start());
    ASSERT_TRUE(game->framesUntilScene("StartMenu", 8));
    game->frames(kCalibrationFrames);
    person().setPose(bt::SimPose::Standing);
    ASSERT_TRUE(game->load("Game"));
    game->frames(2);
    ASSERT_TRUE(ORBEKSittings::Sensor());
  }
  bt::SimulatedPerson& person() { return game->sensor()->person(); }
  // Points the right arm along a game direction, from the eye: what the player sees there.
  void aimAt(const glm::vec3& point) {
    person().aimRightArm(roomDirection(point - SimpleGun::_localGun->HeadMark->position()));
  }

  std::unique_ptr<Launch> game;
};

}  // namespace orbek::testing
