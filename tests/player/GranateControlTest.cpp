#include "player/GranateControl.h"

#include <cmath>

#include <gtest/gtest.h>

#include "GunRig.h"
#include "platform/scene/TemplateRef.h"

namespace orbek {
namespace {

// The game's grenade template fired by hand at a target, with the gun's node standing for
// the player at the origin.
struct GrenadeShot : GunRig {
  GrenadeShot() : GunRig(Mode::Sensor, Platform::CardBoard) {
    street = &engine.createObject("Street").node();
  }
  GranateControl& fire(CrashObj& target, const glm::vec3& from) {
    SceneObject& made =
        TemplateRef{"Granate"}.instantiate(engine, from, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    GranateControl* control = made.getComponent<GranateControl>();
    control->ToMove = &target.node();
    control->ExplosiveObj = &target;
    control->Player = &gun->node();
    return *control;
  }
  CrashObj& streetObject(const glm::vec3& position, bool hopter = false) {
    CrashObj& target = addTarget(hopter ? "Copter" : "Bin", position, hopter);
    target.node().setParent(street);
    return target;
  }
  // The ride carries the street toward the player.
  void ride(float perStep) { street->translate({0.0f, 0.0f, -perStep}); }
  Node* street = nullptr;
};

TEST(GranateControlTest, InFlightItClosesInByItsPacePerStep) {
  GrenadeShot shot;
  CrashObj& target = shot.streetObject({0.0f, 1.0f, 20.0f});
  shot.start();
  GranateControl& grenade = shot.fire(target, {0.0f, 1.0f, 1.0f});
  shot.steps(1);
  EXPECT_NEAR(grenade.node().position().z, 1.0f + grenade.speedForce, 1e-5f);
  EXPECT_TRUE(grenade.Move);
}

TEST(GranateControlTest, CreatedWithinReachOfItsTargetItAttachesAtOnceWithoutMoving) {
  GrenadeShot shot;
  CrashObj& target = shot.streetObject({0.0f, 1.0f, 10.0f});
  shot.start();
  GranateControl& grenade = shot.fire(target, {0.3f, 1.0f, 10.2f});  // 0.13 squared away
  shot.steps(1);
  EXPECT_FALSE(grenade.Move);
  EXPECT_EQ(grenade.node().parent(), &target.node());
  EXPECT_EQ(grenade.node().position(), target.node().position());
  EXPECT_FALSE(target.BC->enabled());  // the grenade and the world pass through it now
}

TEST(GranateControlTest, AHelicopterBlowsUpInTheStepAfterTheGrenadeAttaches) {
  GrenadeShot shot;
  CrashObj& copter = shot.streetObject({0.0f, 8.0f, 30.0f}, true);
  shot.start();
  GranateControl& grenade = shot.fire(copter, copter.node().position() - glm::vec3(0, 0, 0.2f));
  shot.steps(1);
  EXPECT_FALSE(grenade.Move);
  EXPECT_EQ(shot.hud->Score, 0);
  shot.steps(1);
  EXPECT_EQ(shot.hud->Score, 1000);
  EXPECT_EQ(shot.grenade(), nullptr);
}

TEST(GranateControlTest, AStreetObjectCarriesTheGrenadeUntilItReachesThePlayer) {
  GrenadeShot shot;
  CrashObj& bin = shot.streetObject({0.0f, 0.7f, 30.0f});
  shot.start();
  GranateControl& grenade = shot.fire(bin, {0.2f, 1.3f, 0.5f});
  int steps = 0;
  while (grenade.Move && steps < 500) {
    shot.steps(1);
    ++steps;
  }
  ASSERT_FALSE(grenade.Move);
  const glm::vec3 player = shot.gun->node().position();
  const float goOff = std::sqrt(grenade.DistActivate);  // the template's radius
  // The ride carries the street toward the player, a quarter unit a step.
  constexpr float kRide = 0.25f;
  int ridden = 0;
  while (shot.grenade() != nullptr && ridden < 500) {
    EXPECT_EQ(grenade.node().position(), bin.node().position());  // it sits on the target
    EXPECT_EQ(shot.hud->Score, 0);
    shot.ride(kRide);
    shot.steps(1);
    ++ridden;
  }
  EXPECT_EQ(shot.grenade(), nullptr);
  EXPECT_EQ(shot.hud->Score, 500);
  // It went off within the square root of 5 of the player (the bin has ridden on one step).
  EXPECT_LT(glm::distance(bin.node().position(), player), goOff + kRide + 1e-3f);
  EXPECT_GT(glm::distance(bin.node().position(), player), goOff - kRide);
  EXPECT_TRUE(bin.Used());
}

TEST(GranateControlTest, ItsTrailAndBlastAreLeftBehindAndCleanedUp) {
  GrenadeShot shot;
  CrashObj& copter = shot.streetObject({0.0f, 8.0f, 30.0f}, true);
  shot.start();
  shot.fire(copter, copter.node().position());
  shot.steps(2);
  SceneObject* blast = shot.engine.findObject("Blast");
  ASSERT_NE(blast, nullptr);
  EXPECT_EQ(blast->node().parent(), nullptr);
  EXPECT_GT(blast->getComponent<ParticleEmitter>()->particleCount(), 0u);
  EXPECT_NE(shot.engine.findObject("Trail"), nullptr);
  for (int frame = 0; frame < 60; ++frame)
    shot.engine.advanceFrame(0.05f);
  EXPECT_EQ(shot.engine.findObject("Blast"), nullptr);
  EXPECT_EQ(shot.engine.findObject("Trail"), nullptr);
}

}  // namespace
}  // namespace orbek
