#include <cmath>

#include <gtest/gtest.h>

#include "GunRig.h"
#include "player/GranateControl.h"

namespace orbek {
namespace {

// Phone mode in a cardboard holder: the player keeps looking at a bin down the street while
// the ride carries it closer. The gun locks on, fires in the 100th step, and the grenade flies,
// sticks to the bin and blows it up once the bin has come up to the player.
TEST(GunEndToEndTest, GazeHeldOnAStreetObjectShootsItAndScores) {
  GunRig rig(GunRig::Mode::Phone, GunRig::Platform::CardBoard);
  Node& street = rig.engine.createObject("Street").node();
  CrashObj& bin = rig.addTarget("Bin", {0.0f, 1.0f, 13.5f});
  bin.node().setParent(&street);
  rig.start();
  // Speed of the ride, world units per physics step.
  constexpr float kRide = 0.08f;

  int shotStep = 0;
  for (int step = 1; step <= 100 && shotStep == 0; ++step) {
    street.translate({0.0f, 0.0f, -kRide});
    rig.steps(1);
    if (rig.grenade() != nullptr)
      shotStep = step;
  }
  EXPECT_EQ(shotStep, 100);
  ASSERT_NE(rig.grenade(), nullptr);
  EXPECT_TRUE(bin.Used());
  GranateControl* grenade = rig.grenade()->getComponent<GranateControl>();

  int flight = 0;
  while (grenade->Move && flight < 100) {
    street.translate({0.0f, 0.0f, -kRide});
    rig.steps(1);
    ++flight;
  }
  ASSERT_FALSE(grenade->Move);
  EXPECT_EQ(grenade->node().parent(), &bin.node());
  EXPECT_EQ(rig.hud->Score, 0);

  for (int step = 0; step < 200 && rig.grenade() != nullptr; ++step) {
    street.translate({0.0f, 0.0f, -kRide});
    rig.steps(1);
  }
  EXPECT_EQ(rig.grenade(), nullptr);
  EXPECT_EQ(rig.hud->Score, 500);
  EXPECT_EQ(rig.hud->Score_L->text(), "SCORE: 500");
  const glm::vec3 toPlayer = bin.node().position() - rig.gun->node().position();
  // It went off within reach of the player (the bin has ridden on one step since).
  EXPECT_LT(glm::length(toPlayer), std::sqrt(grenade->DistActivate) + kRide + 1e-3f);
}

}  // namespace
}  // namespace orbek
