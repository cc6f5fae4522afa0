/*
 * Drives a police helicopter through physics steps and checks its aim, reload cycle, laser,
 * indicator and life as a wreck. Each step moves the smoothed aim `rot` toward `realRot`, and the
 * body, gun, laser and shot follow from that aim. The reload counter picks the indicator frame and
 * decides when to fire; a hit sets the world mover's `val` to 0. A crash stops firing and detaches
 * the unit, and Reset makes it ready again. Steps are run by hand, so counts and angles can be
 * checked exactly or within tight tolerances.
 */
#include "world/PoliceHopterControl.h"

#include <gtest/gtest.h>

#include "platform/audio/AudioSource.h"
#include "platform/core/Maths.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/render/LensFlare.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Node.h"
#include "platform/scene/SceneObject.h"
#include "player/CrashObj.h"
#include "world/WorldMoover.h"

namespace orbek {
namespace {

// One helicopter built in code, hanging ahead of the avatar's hips, with the frames of its
// reload indicator told apart by their left texture edge.
class PoliceHopterControlTest : public ::testing::Test {
 protected:
  // Wires the scene in dependency order: the world and the unit stay switched off while their
  // references are filled in, because their startup code runs once they are on. The hips stay at
  // the origin, so the unit at z = 20 starts with its aim already on target.
  PoliceHopterControlTest() {
    hips = &engine.createObject("Hips");
    SceneObject& player = engine.createObject("Player");
    SceneObject& world = engine.createObject("World");
    world.setActive(false);
    mover = world.addComponent<WorldMoover>();
    mover->ChCo = player.addComponent<CharacterController>();
    mover->policeObject = &engine.createObject("Police");
    world.setActive(true);
    unit = &engine.createObject("Hopter");
    unit->setActive(false);
    SceneObject& body = part("Boby");
    body.addComponent<BoxCollider>();
    hopter = unit->addComponent<PoliceHopterControl>();
    hopter->CrashControl = body.addComponent<CrashObj>();
    hopter->CrashControl->IsHopter = true;
    hopter->Boby = &body;
    hopter->Gun = &part("Gun");
    hopter->FireGun = part("Muzzle").addComponent<ParticleEmitter>();
    hopter->indicator = part("Indicator").addComponent<SpriteRenderer>();
    hopter->Laser = part("Laser").addComponent<LensFlare>();
    hopter->Source = part("Speaker").addComponent<AudioSource>();
    setFrames(5);
    unit->node().setPosition({0.0f, 0.0f, 20.0f});
    unit->setActive(true);
    engine.advanceFrame(0.0f);  // start hooks
  }
  SceneObject& part(const char* name) {
    SceneObject& o = engine.createObject(name);
    o.node().setParent(&unit->node(), false);
    return o;
  }
  void setFrames(int n) {
    hopter->Indications.clear();
    // Sprites are compared by value and these have no texture, so the differing left edge is what
    // lets shownFrame tell them apart. With equal edges each lookup would return frame 0.
    for (int i = 0; i < n; ++i)
      hopter->Indications.push_back(Sprite{nullptr, {0.01f * static_cast<float>(i), 0.0f}, {1, 1}});
  }
  // Finds the displayed sprite in the frame list and returns its index, or -1 when the indicator
  // shows something that is not in the list.
  int shownFrame() const {
    const Sprite& shown = hopter->indicator->sprite();
    for (size_t i = 0; i < hopter->Indications.size(); ++i)
      if (hopter->Indications[i] == shown)
        return static_cast<int>(i);
    return -1;
  }
  // Reads shots from the muzzle emitter, where one shot appears as one particle.
  size_t shots() const { return hopter->FireGun->particleCount(); }

  Engine engine;
  SceneObject* hips = nullptr;
  SceneObject* unit = nullptr;
  PoliceHopterControl* hopter = nullptr;
  WorldMoover* mover = nullptr;
};

// The expected values fit whole-number division by a step of reloadTime / (frames - 1). With 200
// and 5 the step is 50, so 49 gives 0 and 50 gives 1. With 18 frames the step is 11 and 201 / 11 =
// 18, one past the last index, so 17 is held. One frame, or a reload of 3 over 5 frames, would
// make a divisor of zero and must give 0.
TEST(PoliceHopterIndicator, TheFrameFollowsTheReloadCounter) {
  struct Case {
    int32_t counter, reloadTime;
    int frames, expected;
  } cases[] = {
      {0, 200, 5, 0},     {49, 200, 5, 0},    {50, 200, 5, 1},  {199, 200, 5, 3},
      {200, 200, 5, 4},   {201, 200, 5, 4},   {150, 200, 1, 0},  // one frame only
      {3, 3, 5, 0},                                              // reload shorter than the frames
      {201, 200, 17, 16}, {201, 200, 18, 17},                    // would run past: held at the last
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.counter << "/" << c.reloadTime << " " << c.frames);
    EXPECT_EQ(PoliceHopterControl::IndicatorFrame(c.counter, c.reloadTime, c.frames), c.expected);
  }
}

TEST(PoliceHopterAim, AShotHitsOnlyStrictlyBelowTwoDegrees) {
  EXPECT_TRUE(PoliceHopterControl::OnTarget(0.0f));
  EXPECT_TRUE(PoliceHopterControl::OnTarget(1.9999f));
  EXPECT_FALSE(PoliceHopterControl::OnTarget(2.0f));
  EXPECT_FALSE(PoliceHopterControl::OnTarget(2.0001f));
}

TEST_F(PoliceHopterControlTest, TheIndicatorRunsThroughItsFramesDuringOneReload) {
  // -1 marks a frame not seen yet, so a skipped frame would show up in the final comparison.
  std::vector<int> firstStepOfFrame(5, -1);
  for (int step = 1; step <= 202; ++step) {
    engine.runPhysicsSteps(1);
    const int frame = shownFrame();
    ASSERT_GE(frame, 0);
    if (firstStepOfFrame[static_cast<size_t>(frame)] < 0)
      firstStepOfFrame[static_cast<size_t>(frame)] = step;
  }
  // The frame is drawn from the counter before this step's count: 0 … 201.
  EXPECT_EQ(firstStepOfFrame, (std::vector<int>{1, 51, 101, 151, 201}));
}

TEST_F(PoliceHopterControlTest, TheFirstShotAfterAResetComesOnThe202ndStep) {
  // A counter left at 57 would bring the shot 57 steps early, on step 145, so this start value
  // proves that the crash clears it.
  hopter->reload_time = 57;
  hopter->CrashControl->crash_local.raise();  // shot down: the counter starts again from 0
  hopter->Reset();
  // The counter must pass 200, not just reach it: it stands at 201 after these steps and the next
  // one fires.
  engine.runPhysicsSteps(201);
  EXPECT_EQ(shots(), 0u);
  EXPECT_EQ(hopter->reload_time, 201);
  engine.runPhysicsSteps(1);
  EXPECT_EQ(shots(), 1u);
  EXPECT_EQ(hopter->reload_time, 0);
}

TEST_F(PoliceHopterControlTest, OnlyAShotOnTargetStopsThePlayer) {
  // The aim error left after 202 steps of following a player seen at each place.
  struct Case {
    glm::vec3 hopter;
    bool hits;
  } cases[] = {
      {{0.0f, 0.0f, 20.0f}, true},    // straight ahead: the aim starts on target
      {{1.0f, 0.0f, 20.0f}, true},    // 2.9 degrees off at first, under 0.4 at the shot
      {{20.0f, 0.0f, 20.0f}, false},  // 45 degrees off at first, about 6 at the shot
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.hopter.x);
    // The same helicopter serves each case, so aim, counter and pace are put back. Otherwise the
    // aim would start from the previous direction, and a `val` zeroed by an earlier hit would stay
    // 0.
    hopter->rot = math::kIdentity;
    hopter->reload_time = 0;
    unit->node().setPosition(c.hopter);
    mover->val = 0.12f;
    // Stops one step before the shot to read the aim error. The error shrinks by about a hundredth
    // of itself each step, so 45 degrees becomes 45 * 0.99^201, about 6, and the last step cannot
    // change the verdict.
    engine.runPhysicsSteps(201);
    const float aimError = math::angle(hopter->rot, hopter->realRot);
    EXPECT_EQ(PoliceHopterControl::OnTarget(aimError), c.hits) << aimError;
    EXPECT_FLOAT_EQ(mover->val, 0.12f);
    engine.runPhysicsSteps(1);
    EXPECT_EQ(hopter->reload_time, 0);  // it fired
    EXPECT_FLOAT_EQ(mover->val, c.hits ? 0.0f : 0.12f);
  }
}

TEST_F(PoliceHopterControlTest, TheLaserBrightensOnTargetAndDimsOffTarget) {
  // The aim starts twice the error off and moves half way in the step.
  struct Case {
    float aimError, expected;
  } cases[] = {{0.0f, 5.0f + (20.0f - 5.0f) * 0.5f},  // below 2 degrees: toward 20
               {1.9f, 5.0f + (20.0f - 5.0f) * 0.5f},
               {2.1f, 5.0f + (1.0f - 5.0f) * 0.5f}};  // toward 1
  // Half of the remaining angle is closed in one step, so a start at 3.8 degrees ends at 1.9. That
  // case must still brighten, which shows that the laser judges the aim after the move. Brightness
  // goes from 5 to 12.5 on target and from 5 to 3 off it.
  hopter->smth = 0.5f;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.aimError);
    hopter->rot = math::euler(0.0f, 2.0f * c.aimError, 0.0f);
    hopter->Laser->setBrightness(5.0f);
    engine.runPhysicsSteps(1);
    EXPECT_NEAR(math::angle(hopter->rot, hopter->realRot), c.aimError, 1e-2f);
    EXPECT_NEAR(hopter->Laser->brightness(), c.expected, 1e-4f);
  }
}

TEST_F(PoliceHopterControlTest, WithoutCanFireItTurnsButNeverFires) {
  hopter->CanFire = false;
  hopter->Laser->setBrightness(7.0f);
  // Off to the side and raised, the unit has an angle to turn through; straight ahead the body
  // would have no reason to move.
  unit->node().setPosition({10.0f, 3.0f, 20.0f});
  const glm::quat bodyBefore = hopter->Boby->node().localRotation();
  // Long enough for two shots at one per 202 steps, had the counter been running.
  engine.runPhysicsSteps(600);
  EXPECT_EQ(shots(), 0u);
  EXPECT_EQ(hopter->reload_time, 0);
  EXPECT_FLOAT_EQ(hopter->Laser->brightness(), 7.0f);
  EXPECT_GT(math::angle(hopter->Boby->node().localRotation(), bodyBefore), 1.0f);
}

TEST_F(PoliceHopterControlTest, TheBodyAndGunFollowTheSmoothedAim) {
  unit->node().setPosition({20.0f, 0.0f, 20.0f});  // 45 degrees to the right
  // A factor of 1 closes the whole angle in one step, so the smoothed aim equals the target
  // direction.
  hopter->smth = 1.0f;
  engine.runPhysicsSteps(1);
  const glm::vec3 aim = math::eulerAngles(hopter->rot);
  EXPECT_NEAR(aim.y, 45.0f, 1e-3f);
  // Yaw goes to the body on top of its resting 90 degrees, 45 + 90 = 135, while pitch goes to the
  // gun. Comparing by angle avoids depending on which Euler angles describe a rotation.
  EXPECT_LT(math::angle(hopter->Boby->node().localRotation(), math::euler(90.0f, 135.0f, 0.0f)),
            1e-2f);
  EXPECT_LT(
      math::angle(hopter->Gun->node().localRotation(), math::euler(0.0f, aim.x + 90.0f, 180.0f)),
      1e-2f);
}

TEST_F(PoliceHopterControlTest, AShotDownUnitIsAWreckUntilThePlayerPassesIt) {
  SceneObject& slot = engine.createObject("Slot");
  // Gives the unit a parent, so the test can see the crash detach it while its world position is
  // kept.
  unit->node().setParent(&slot.node(), true);
  int crashes = 0;
  hopter->crash.subscribe([&] { ++crashes; });
  hopter->reload_time = 120;
  hopter->CrashControl->ActivateExplosive();  // the grenade arrived
  EXPECT_EQ(crashes, 1);
  EXPECT_FALSE(hopter->Active);
  EXPECT_FALSE(hopter->CanFire);
  EXPECT_EQ(hopter->reload_time, 0);
  EXPECT_FALSE(hopter->Laser->enabled());
  EXPECT_FALSE(hopter->indicator->enabled());
  EXPECT_EQ(unit->node().parent(), nullptr);
  EXPECT_FLOAT_EQ(unit->node().position().z, 20.0f);

  slot.node().translate({0.0f, 0.0f, 30.0f});  // the slot rides on; the wreck stays
  hips->node().setPosition({0.0f, 0.0f, 19.0f});
  // The hips are 1 unit short of the wreck, so it must stay. 300 steps exceed a full reload, so a
  // wreck that still counted would have fired.
  engine.runPhysicsSteps(300);
  EXPECT_TRUE(unit->activeSelf());  // still ahead of the player
  EXPECT_EQ(shots(), 0u);
  EXPECT_TRUE(hopter->CrashControl->Used());

  // Half a unit past the wreck's z of 20 is enough, and the cleanup happens within a single step.
  hips->node().setPosition({0.0f, 0.0f, 20.5f});
  engine.runPhysicsSteps(1);
  EXPECT_FALSE(unit->activeSelf());
  EXPECT_FALSE(hopter->CrashControl->Used());  // back to intact for the next spawn

  // Reset is called on a unit that is switched off, and must undo what the crash disabled and turn
  // the body back to its resting pose.
  hopter->Reset();
  EXPECT_TRUE(hopter->Active);
  EXPECT_TRUE(hopter->CanFire);
  EXPECT_TRUE(hopter->Laser->enabled());
  EXPECT_TRUE(hopter->indicator->enabled());
  EXPECT_LT(math::angle(hopter->Boby->node().localRotation(), math::euler(90.0f, 90.0f, 0.0f)),
            1e-3f);
}

}  // namespace
}  // namespace orbek
