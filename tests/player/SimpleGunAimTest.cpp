/*
 * Steps a SimpleGun inside a GunRig and checks its energy, target choice, lock-on, shot, holster
 * and HUD mark. A test typically builds a rig, adds its targets, starts it and then runs a number
 * of steps, so the expected values hang on step counts and not on time. Gun fields are written
 * directly to reach a state quickly. SimpleGun::Automatic is static and outlives a rig, so a test
 * that sets it has to end with it off.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "GunRig.h"
#include "platform/core/Maths.h"
#include "platform/input/Input.h"
#include "player/GranateControl.h"

namespace orbek {
namespace {

using Mode = GunRig::Mode;
using Platform = GunRig::Platform;

// Street objects stand on the eye line, so the aim straight ahead captures them all.
glm::vec3 ahead(float dz, float x = 0.0f) {
  // dz is measured from the gun, half a unit in front of the shoulder: 0 is level with it and a
  // negative value lies behind.
  return {x, GunRig::kEye.y, GunRig::kShoulder.z + 0.5f + dz};
}

// The sensor-mode gun, drawn by the level trigger, aiming straight ahead with the arm.
struct SensorGun : GunRig {
  SensorGun() : GunRig(Mode::Sensor, Platform::CardBoard) {}
  void draw() {
    start();
    gun->Active(true);
  }
};

// A step adds 0.2 while the energy is below 100 and otherwise sets it to 100. So 99.9 first
// becomes 100.1, and only the next step brings it to 100.0.
TEST(SimpleGunEnergyTest, EnergyRechargesAndIsHeldAtFull) {
  struct Case {
    const char* name;
    float energy;
    bool automatic;
    float afterOne, afterTwo;
  } cases[] = {
      {"recharging", 90.0f, false, 90.2f, 90.4f},
      {"overshoots once, then held", 99.9f, false, 100.1f, 100.0f},
      {"automatic mode holds it full", 20.0f, true, 100.0f, 100.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SensorGun rig;
    rig.start();
    rig.gun->energy = c.energy;
    SimpleGun::Automatic = c.automatic;
    rig.steps(1);
    EXPECT_NEAR(rig.gun->energy, c.afterOne, 1e-4f);
    rig.steps(1);
    EXPECT_FLOAT_EQ(rig.gun->energy, c.afterTwo);
    SimpleGun::Automatic = false;
  }
}

// The count t rises by one a step, and the shot in step 100 sets it back to 0. Scale is 0.5 up to
// step 51 and 0 from step 52 to 99, then 1 with no target left. The energy was full before the
// shot, so 73 shows that a shot costs 27.
TEST(SimpleGunLockOnTest, AHeldTargetIsShotInTheHundredthStep) {
  SensorGun rig;
  CrashObj& target = rig.addTarget("Bin", ahead(10.0f));
  rig.draw();
  for (int step = 1; step <= 99; ++step) {
    rig.steps(1);
    ASSERT_EQ(rig.gun->t, step);
    EXPECT_FLOAT_EQ(rig.gun->Scale, step <= 51 ? 0.5f : 0.0f) << "step " << step;
    ASSERT_EQ(rig.grenade(), nullptr);
  }
  rig.steps(1);
  SceneObject* grenade = rig.grenade();
  ASSERT_NE(grenade, nullptr);
  EXPECT_EQ(rig.gun->t, 0);
  EXPECT_FLOAT_EQ(rig.gun->Scale, 1.0f);
  EXPECT_FLOAT_EQ(rig.gun->energy, 73.0f);
  EXPECT_TRUE(target.Used());
  EXPECT_EQ(rig.gun->DO, nullptr);
  EXPECT_EQ(rig.gun->FireGun1->particleCount(), 1u);
  EXPECT_EQ(rig.gun->FireGun2->particleCount(), 1u);
  GranateControl* control = grenade->getComponent<GranateControl>();
  EXPECT_EQ(control->ToMove, &target.node());
  EXPECT_EQ(control->ExplosiveObj, &target);
  EXPECT_EQ(control->Player, &rig.gun->node());

  rig.steps(1);  // the used target is not taken again
  EXPECT_EQ(rig.gun->t, 0);
  EXPECT_FLOAT_EQ(rig.gun->Scale, 1.0f);
}

TEST(SimpleGunLockOnTest, WithoutEnergyForAShotTheLockOnWaits) {
  SensorGun rig;
  rig.addTarget("Bin", ahead(10.0f));
  rig.draw();
  rig.steps(10);
  // Five steps recharge 10 only to 11, short of the 27 a shot costs. The count holds at 10 instead
  // of falling to 0, so the progress is kept.
  rig.gun->energy = 10.0f;
  rig.steps(5);
  EXPECT_EQ(rig.gun->t, 10);
  EXPECT_FLOAT_EQ(rig.gun->Scale, 0.5f);
  EXPECT_EQ(rig.grenade(), nullptr);
}

// Both limits are strict: 15 ahead is already out of reach, and 0 does not count as ahead. The
// pair at x 0.1 and -0.1 is equally far away, and the one added first stays chosen since the
// second is not nearer.
TEST(SimpleGunTargetTest, TheNearestCapturedObjectAheadWithinReachIsChosen) {
  struct Case {
    const char* name;
    std::vector<glm::vec3> objects;
    std::vector<bool> used;
    int chosen;  // index, or -1 for none
  } cases[] = {
      {"nearer wins", {ahead(8.0f), ahead(5.0f)}, {false, false}, 1},
      {"equal distance: the first registered",
       {ahead(6.0f, 0.1f), ahead(6.0f, -0.1f)},
       {false, false},
       0},
      {"exactly at the reach", {ahead(15.0f)}, {false}, -1},
      {"level with the gun", {ahead(0.0f)}, {false}, -1},
      {"behind the gun", {ahead(-3.0f)}, {false}, -1},
      {"used objects are skipped", {ahead(5.0f), ahead(8.0f)}, {true, false}, 1},
      {"only used objects", {ahead(5.0f)}, {true}, -1},
      {"off the aim", {ahead(5.0f, 3.0f)}, {false}, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SensorGun rig;
    std::vector<CrashObj*> targets;
    for (size_t i = 0; i < c.objects.size(); ++i) {
      // Appended rather than "T" + string: gcc 12's optimiser reports a false overflow there.
      std::string name = "T";
      name += std::to_string(i);
      targets.push_back(&rig.addTarget(name, c.objects[i]));
    }
    rig.draw();
    for (size_t i = 0; i < targets.size(); ++i)
      targets[i]->Used(c.used[i]);
    rig.steps(1);
    if (c.chosen < 0) {
      EXPECT_EQ(rig.gun->DO, nullptr);
      EXPECT_EQ(rig.gun->t, 0);
      EXPECT_FLOAT_EQ(rig.gun->Scale, 1.0f);
    } else {
      EXPECT_EQ(rig.gun->DO, targets[c.chosen]);
      EXPECT_EQ(rig.gun->t, 1);
    }
  }
}

// 256 pixels with the sensor, half that on the phone alone.
TEST(SimpleGunTargetTest, TheCaptureRadiusShrinksWithoutTheSensor) {
  for (Mode mode : {Mode::Sensor, Mode::Phone}) {
    GunRig rig(mode, Platform::Oculus);
    CrashObj& target = rig.addTarget("Bin", ahead(10.0f, 2.5f));
    rig.start();
    rig.gun->Active(true);
    const glm::vec3 centre = rig.camera->worldToScreenPoint(GunRig::kEye + glm::vec3(0, 0, 1));
    const glm::vec3 seen = rig.camera->worldToScreenPoint(target.node().position());
    const float offset = std::hypot(seen.x - centre.x, seen.y - centre.y);
    // The target has to lie between the two radii, or both modes would give the same answer. Act
    // is checked below so that a missing target on the phone comes from the radius and not from a
    // holstered gun.
    ASSERT_GT(offset, 128.0f);
    ASSERT_LT(offset, 256.0f);
    rig.steps(1);
    EXPECT_TRUE(rig.gun->Act);
    EXPECT_EQ(rig.gun->DO != nullptr, mode == Mode::Sensor);
  }
}

// The shot takes 27 of 30 and leaves 3. The gun comes back once it holds 27 again, the price of
// one shot: 24 missing points at 0.2 a step are 120 steps, give or take one for float rounding.
TEST(SimpleGunCardboardTest, AShotThatEmptiesTheGunHolstersItUntilItHasRecharged) {
  GunRig rig(Mode::Phone, Platform::CardBoard);
  rig.addTarget("Bin", ahead(10.0f));
  rig.start();
  EXPECT_TRUE(rig.gun->Act);  // drawn from the beginning on the cardboard holder
  rig.steps(99);
  rig.gun->energy = 29.8f;  // 30 once this step's recharge is in
  rig.steps(1);
  ASSERT_NE(rig.grenade(), nullptr);
  EXPECT_NEAR(rig.gun->energy, 3.0f, 1e-4f);
  EXPECT_FALSE(rig.gun->Act);
  EXPECT_FALSE(rig.hud->BaseTarget_L->object().activeSelf());
  EXPECT_TRUE(rig.gun->Source->isPlaying());  // the shot
  // Stopped here so that a playing source at the end can only come from drawing the gun again.
  rig.gun->Source->stop();

  int steps = 0;
  while (!rig.gun->Act && steps < 200) {
    rig.steps(1);
    ++steps;
  }
  EXPECT_GE(steps, 119);
  EXPECT_LE(steps, 121);
  EXPECT_GE(rig.gun->energy, 27.0f);
  EXPECT_TRUE(rig.hud->BaseTarget_L->object().activeSelf());
  EXPECT_TRUE(rig.gun->Source->isPlaying());  // drawn again with its activation sound
}

// The mode lasts 400 steps and ends in the next. Had the second start kept the 30 steps already
// counted, the mode would be off after 371 more and the check after 400 would fail.
TEST(SimpleGunAutomaticTest, StartingTwiceRestartsTheCountAndTheCue) {
  SensorGun rig;
  rig.start();
  SimpleGun::StartAutomatic_Mode();
  rig.steps(30);
  rig.hud->Bonuses.t = 0.5f;
  SimpleGun::StartAutomatic_Mode();
  EXPECT_EQ(rig.gun->t_auto, 0);
  EXPECT_TRUE(rig.hud->Bonuses.Active);
  EXPECT_FLOAT_EQ(rig.hud->Bonuses.t, 0.0f);
  rig.steps(400);
  EXPECT_TRUE(SimpleGun::Automatic);
  rig.steps(1);
  EXPECT_FALSE(SimpleGun::Automatic);
}

TEST(SimpleGunAutomaticTest, AModeLeftOnByTheLastSceneRunsItsFullLengthWithTheNewGun) {
  SimpleGun::Automatic = true;
  SensorGun rig;
  rig.start();
  rig.gun->energy = 10.0f;
  rig.steps(1);
  EXPECT_FLOAT_EQ(rig.gun->energy, 100.0f);
  rig.steps(399);
  EXPECT_TRUE(SimpleGun::Automatic);
  rig.steps(1);
  EXPECT_FALSE(SimpleGun::Automatic);
}

// t_ovr counts the held steps and stops at 25, the step that draws the gun, so 40 held steps still
// read 25.
TEST(SimpleGunOculusTest, TheButtonDrawsAfterItsHoldAndHolstersOnRelease) {
  struct Case {
    int held;
    bool drawn;
  } cases[] = {{10, false}, {24, false}, {25, true}, {40, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.held);
    GunRig rig(Mode::Phone, Platform::Oculus);
    rig.start();
    EXPECT_FALSE(rig.gun->Act);
    rig.holdButton(true);
    rig.steps(c.held);
    EXPECT_EQ(rig.gun->Act, c.drawn);
    EXPECT_EQ(rig.gun->t_ovr, std::min(c.held, 25));
    rig.holdButton(false);
    rig.steps(1);
    EXPECT_FALSE(rig.gun->Act);
    EXPECT_EQ(rig.gun->t_ovr, 0);
    EXPECT_FALSE(rig.hud->BaseTarget_L->object().activeSelf());
  }
}

// After a single step the smoothed aim has only a tenth of its full length, yet the mark is
// already in place: only the direction decides where a line meets a plane.
TEST(SimpleGunMarkTest, TheMarkGoesWhereTheAimMeetsTheHudPlane) {
  SensorGun rig;
  rig.draw();
  rig.steps(1);
  EXPECT_NEAR(
      glm::distance(rig.hud->BaseTarget_L->position(), GunRig::kEye + glm::vec3(0.0f, 0.0f, 1.2f)),
      0.0f, 1e-4f);
}

// An aim parallel to the HUD plane meets it nowhere: the mark keeps its place and scales.
TEST(SimpleGunMarkTest, AnAimAlongTheHudPlaneLeavesTheMarkWhereItWas) {
  SensorGun rig;
  rig.gun->ToTransform->setPosition(GunRig::kShoulder + glm::vec3(0.3f, 0.0f, 0.0f));
  rig.draw();
  const glm::vec3 before = rig.hud->BaseTarget_L->position();
  rig.steps(3);
  EXPECT_FLOAT_EQ(rig.gun->Targ.z, 0.0f);
  EXPECT_EQ(rig.hud->BaseTarget_L->position(), before);
}

// Each step covers a tenth of what is left to the arm's direction: 0 + 0.1 * 1 = 0.1, then 0.1 +
// 0.1 * 0.9 = 0.19.
TEST(SimpleGunAimTest, TheSmoothedAimFollowsTheArmTurnedHalfAround) {
  SensorGun rig;
  rig.draw();
  rig.steps(1);
  EXPECT_NEAR(rig.gun->Midle.z, 1.0f, 1e-5f);
  EXPECT_NEAR(rig.gun->Targ.z, 0.1f, 1e-5f);
  rig.steps(1);
  EXPECT_NEAR(rig.gun->Targ.z, 0.19f, 1e-5f);
}

TEST(SimpleGunAimTest, OnThePhoneTheGazeAimsAndTheArmTurnsToward) {
  GunRig rig(Mode::Phone, Platform::CardBoard);
  rig.camera->node().setEulerAngles({0.0f, 30.0f, 0.0f});
  rig.start();
  rig.steps(1);
  EXPECT_NEAR(glm::distance(rig.gun->Targ, rig.camera->node().forward()), 0.0f, 1e-5f);
  rig.steps(30);
  // Midle is a direction from the eye, while the shoulder stands elsewhere. The arm must therefore
  // face the point it leads to and not simply copy the gaze.
  const glm::vec3 point = rig.gun->Midle + GunRig::kEye;
  const glm::vec3 wanted = math::normalize(point - rig.gun->Shulder->position());
  EXPECT_NEAR(glm::distance(rig.gun->Shulder->forward(), wanted), 0.0f, 1e-3f);
}

TEST(SimpleGunAimTest, WithoutAGyroscopeThePhonesTiltSwingsTheArm) {
  GunRig rig(Mode::Phone, Platform::CardBoard, false);
  rig.start();
  Input::injectAcceleration({0.0f, 0.0f, -1.0f});  // lying flat, screen up
  rig.engine.advanceFrame(0.0f);
  rig.steps(200);
  const glm::quat goal = math::euler(0.0f, 180.0f, 90.0f);
  EXPECT_LT(math::angle(rig.gun->FromTransform->rotation(), goal), 0.5f);
}

// The t of 7 plays a lock-on that holstering cuts short. Scale ends at 0 here, unlike the 1 of a
// drawn gun without a target.
TEST(SimpleGunAimTest, HolsteredOnThePhoneTheArmRestsAndTheLockOnClears) {
  GunRig rig(Mode::Phone, Platform::Oculus);
  rig.gun->Offset_Shulder = math::euler(0.0f, 0.0f, 40.0f);
  rig.gun->Offset_From = math::euler(10.0f, 0.0f, 0.0f);
  rig.start();
  rig.gun->t = 7;
  rig.steps(40);
  EXPECT_EQ(rig.gun->t, 0);
  EXPECT_FLOAT_EQ(rig.gun->Scale, 0.0f);
  EXPECT_LT(math::angle(rig.gun->Shulder->rotation(), rig.gun->Offset_Shulder), 0.01f);
  EXPECT_LT(math::angle(rig.gun->Ebow->rotation(), rig.gun->Offset_From), 0.01f);
}

TEST(SimpleGunLiveTest, TheOutlineGlowsWhileDrawnAndFadesWhenHolstered) {
  SensorGun rig;
  rig.draw();
  rig.steps(20);
  EXPECT_GT(rig.glowing->material()->getFloat(Material::kOutline), 0.99f);
  rig.gun->Active(false);
  rig.steps(20);
  EXPECT_LT(rig.glowing->material()->getFloat(Material::kOutline), 0.01f);
}

// The bar count is the energy divided by 4 and rounded up: 8.1 / 4 = 2.025 gives 3. Zero and below
// give an empty text. UpdateIND is called without a step, since a step would first recharge the
// energy under test.
TEST(SimpleGunReadoutTest, TheReadoutShowsOneBarPerStartedFourPoints) {
  struct Case {
    float energy;
    size_t bars;
  } cases[] = {{100.0f, 25}, {8.0f, 2}, {8.1f, 3}, {0.5f, 1}, {0.0f, 0}, {-1.0f, 0}};
  SensorGun rig;
  rig.start();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.energy);
    rig.gun->energy = c.energy;
    rig.gun->UpdateIND();
    EXPECT_EQ(rig.gun->TM->text(), std::string(c.bars, '|'));
  }
  EXPECT_FLOAT_EQ(rig.gun->max_SimEnergy, 25.0f);  // the scene's value stays as given
}

}  // namespace
}  // namespace orbek
