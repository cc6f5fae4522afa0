// The ride's mechanics in the shipped game scene at its shipped speed and placements: the gun
// locks on to a street object on the pavement and its grenade blows it up there and comes back
// to the gun; a grenade whose target is put back intact comes back too; a helicopter hit slows
// the ride and it comes back up to speed long before the police could catch an idle player; a
// speed bonus makes the ride fast; riding into a crate or a bin slows the ride and knocks the
// object down, a wall grazed slows it, the barrier ends the run; a punch smashes a crate on
// the road as the player rides past it.
#include <string>

#include <gtest/gtest.h>

#include "LaunchFixture.h"
#include "SensorGameFixture.h"
#include "hud/HUDCntrol.h"
#include "menu/CamPlatformManager.h"
#include "platform/app/Preferences.h"
#include "platform/core/Maths.h"
#include "platform/input/DeviceAxes.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/scene/Node.h"
#include "platform/ui/Text.h"
#include "player/BonuseINC.h"
#include "player/CrashObj.h"
#include "player/GranateControl.h"
#include "player/GranatePool.h"
#include "player/RiggedAvatar.h"
#include "player/SimpleGun.h"
#include "services/PrivacyPolicyController.h"
#include "settings/ORBEKData.h"
#include "settings/ORBEKSittings.h"
#include "world/City_Block_Settings.h"
#include "world/PoliceBack.h"
#include "world/Pool.h"

#include "world/WorldMoover.h"

namespace orbek {
namespace {

using testing::kCalibrationFrames;
using testing::Launch;
using testing::roomDirection;
using testing::SensorGameFixture;
using testing::storeConsent;

// Frames in a second of the launch.
constexpr int kSecond = 50;
// The second dressing on the road (Stuff1, at z 60): its crates on the left pavement come
// into the gun's reach only once the ride has begun.
constexpr const char* kPavementCrates = "Stuff1/Crates";

bool hudShows(const std::string& message) {
  const HUDCntrol* hud = HUDCntrol::localHUD;
  return hud != nullptr && hud->Left != nullptr && hud->Left->text().rfind(message, 0) == 0;
}

// The game after the person's natural T-pose has calibrated the menu; the person then stands.
class SensorRide : public SensorGameFixture {
 protected:
  glm::vec3 player() const { return WorldMoover::localWM->PlayerBase->node().position(); }
};

TEST_F(SensorRide, ALockOnOnAPavementObjectCompletesItsGrenadeGoesOffThereAndComesBack) {
  CrashObj& crates = game->component<CrashObj>(kPavementCrates);
  GranatePool& pool = SimpleGun::_localGun->grenades();
  bool exploded = false;
  crates.crash_local.subscribe(this, [&exploded] { exploded = true; });
  const int32_t streetObjects = ORBEKData::Crash_Trash;
  GranateControl* grenade = nullptr;
  bool attached = false;
  float goneOffAt = 0.0f;  // the player's distance to the crates when they blew up
  for (int frame = 0; frame < 20 * kSecond && !exploded; ++frame) {
    aimAt(crates.node().position());
    game->frames(1);
    for (GranateControl* flying : game->engine->findComponents<GranateControl>())
      if (flying->ExplosiveObj == &crates)
        grenade = flying;
    attached |= grenade != nullptr && !grenade->Move && grenade->node().parent() == &crates.node();
    goneOffAt = glm::length(crates.node().position() - player());
  }
  ASSERT_NE(grenade, nullptr) << "the lock-on never completed";
  EXPECT_TRUE(attached) << "the grenade never stuck to the crates";
  ASSERT_TRUE(exploded) << "the grenade never went off";
  EXPECT_GT(ORBEKData::Crash_Trash, streetObjects);
  EXPECT_TRUE(crates.Used());
  EXPECT_GT(
      std::abs(crates.node().position().x - WorldMoover::localWM->RealObj[0]->node().position().x),
      6.0f)
      << "blown up where it stands, on the pavement";
  EXPECT_LT(goneOffAt, 12.5f);
  person().stopAiming();
  game->frames(3 * kSecond);  // the blast fades
  EXPECT_FALSE(grenade->object().activeSelf());
  EXPECT_EQ(grenade->node().parent(), nullptr) << "not carried on with the crates";
  EXPECT_GE(pool.readyCount(), 1u);
  EXPECT_EQ(pool.size(), 4u) << "back with the gun: no grenade had to be made";
  crates.crash_local.unsubscribeAll(this);
}

// The target goes from under a grenade before it has gone off: its block dressed again (the
// objects put back intact) while the grenade flies, or its dressing taken back behind the
// player with the grenade stuck on it. Either way the grenade gives up and the gun has it back.
TEST_F(SensorRide, AGrenadeWhoseTargetGoesComesBackToTheGun) {
  struct Case {
    const char* name;
    bool stuck;  // wait until the grenade has stuck to the target
    void (*takeAway)(CrashObj& target);
  } cases[] = {
      {"put back intact", false, [](CrashObj& target) { target.Reset(); }},
      {"taken back with its dressing", true,
       [](CrashObj& target) { Pool::Destroy(target.node().parent()->object()); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(game->load("Game"));
    game->frames(2);
    CrashObj& crates = game->component<CrashObj>(kPavementCrates);
    GranatePool& pool = SimpleGun::_localGun->grenades();
    GranateControl* grenade = nullptr;
    for (int frame = 0; frame < 15 * kSecond && (grenade == nullptr || (c.stuck && grenade->Move));
         ++frame) {
      aimAt(crates.node().position());
      game->frames(1);
      for (GranateControl* flying : game->engine->findComponents<GranateControl>())
        if (flying->ExplosiveObj == &crates)
          grenade = flying;
    }
    ASSERT_NE(grenade, nullptr);
    ASSERT_EQ(grenade->Move, !c.stuck);
    person().stopAiming();
    c.takeAway(crates);
    game->frames(2);
    EXPECT_FALSE(grenade->object().activeSelf());
    EXPECT_EQ(grenade->node().parent(), nullptr);
    game->frames(3 * kSecond);
    EXPECT_EQ(pool.readyCount(), pool.size());
    EXPECT_EQ(pool.size(), 4u) << "no grenade had to be made";
  }
}

// Riding straight at a crate on the road and punching as it comes within reach, with either
// hand (the sensor's F and R): the crate is smashed for its points, no hit is taken.
TEST_F(SensorRide, APunchSmashesACrateOnTheRoadRiddenPast) {
  struct Case {
    const char* name;
    bt::SimHand hand;
    float handSide;  // the punching hand's place beside the player's middle
  } cases[] = {{"left (R)", bt::SimHand::Left, -0.2f}, {"right (F)", bt::SimHand::Right, 0.2f}};
  const char* crates[] = {"Stuff0/CratesRight", "Stuff1/CratesRight"};
  int hits = 0;
  RiggedAvatar::hitTaken.subscribe(this,
                                   [&hits](RiggedAvatar::HitKind, const SceneObject&) { ++hits; });
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.name);
    CrashObj& target = game->component<CrashObj>(crates[i]);
    Node& rider = WorldMoover::localWM->PlayerBase->node();
    glm::vec3 line = rider.position();
    line.x = target.node().position().x - c.handSide;
    rider.setPosition(line);
    const int32_t scoreBefore = HUDCntrol::localHUD->Score;
    hits = 0;
    bool punched = false;
    for (int frame = 0; frame < 10 * kSecond && !target.Used(); ++frame) {
      const float face = target.node().position().z + target.BC->center().z -
                         0.5f * target.BC->size().z - player().z;
      if (!punched && face - 0.6f <= WorldMoover::localWM->forwardSpeed() * 0.15f) {
        person().punch(c.hand);
        punched = true;
      }
      game->frames(1);
    }
    EXPECT_TRUE(punched);
    EXPECT_TRUE(target.Used()) << "not smashed";
    EXPECT_EQ(HUDCntrol::localHUD->Score - scoreBefore, 500);
    EXPECT_EQ(hits, 0) << "the hand met it before the body did";
    game->frames(kSecond);
  }
  RiggedAvatar::hitTaken.unsubscribeAll(this);
}

// The gun's sight shows only on a live gun; holstered, a line under the sight says how to draw
// it, and it goes as soon as the raised arm draws the gun.
TEST_F(SensorRide, AHolsteredGunShowsNoSightAndTheViewSaysHowToDrawIt) {
  const std::string gun =
      "Player/Avatar/Hips/Spine/Chest/RightUpperArm/RightForearm/RightHand/GunSlot/Gun";
  SceneObject& laser = game->object(gun + "/Laser");
  SceneObject& mark = game->object(gun + "/AimMark");
  ASSERT_NE(SimpleGun::_localGun->ArmHint, nullptr);
  SceneObject& hint = *SimpleGun::_localGun->ArmHint;  // the HUD rides in the camera rig
  struct Case {
    const char* name;
    bool raised;
  } cases[] = {{"hanging", false}, {"raised ahead", true}, {"hanging again", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.raised)
      person().aimRightArm(roomDirection({0, 0, 1}));
    else
      person().stopAiming();
    game->frames(10);
    EXPECT_EQ(SimpleGun::_localGun->Act, c.raised);
    EXPECT_EQ(laser.activeInHierarchy(), c.raised);
    EXPECT_EQ(mark.activeInHierarchy(), c.raised);
    EXPECT_EQ(hint.activeInHierarchy(), !c.raised);
  }
}

// On the Oculus headset the gun is drawn by holding the button 25 steps: until then, and
// after letting go, no sight shows (nor the sensor's hint).
TEST(OculusRide, TheSightShowsOnlyWhileTheButtonHoldsTheGunDrawn) {
  storeConsent();
  Launch game("none", HeadsetPlatform::Oculus);
  ASSERT_TRUE(game.load("Game"));
  game.frames(2);
  SceneObject& laser = game.object(
      "Player/Avatar/Hips/Spine/Chest/RightUpperArm/RightForearm/RightHand/GunSlot/Gun/Laser");
  ASSERT_NE(SimpleGun::_localGun->ArmHint, nullptr);
  SceneObject& hint = *SimpleGun::_localGun->ArmHint;
  EXPECT_FALSE(laser.activeInHierarchy());
  Input::injectMouseButton(0, true);
  game.frames(30);
  EXPECT_TRUE(SimpleGun::_localGun->Act);
  EXPECT_TRUE(laser.activeInHierarchy());
  Input::injectMouseButton(0, false);
  game.frames(2);
  EXPECT_FALSE(SimpleGun::_localGun->Act);
  EXPECT_FALSE(laser.activeInHierarchy());
  EXPECT_FALSE(hint.activeInHierarchy());
}

// The phone on a cardboard holder, the player idle unless a test turns the head.
class PhoneRide : public ::testing::Test {
 protected:
  void SetUp() override {
    storeConsent();
    game = std::make_unique<Launch>("none");
    ASSERT_TRUE(game->load("Game"));
    game->frames(2);
  }
  WorldMoover& mover() { return *WorldMoover::localWM; }
  // One frame with the phone turned (as a head turns, at most 150 degrees a second) so that
  // the view looks at `point`: the gyroscope, accelerometer and compass report the turn.
  void frameLookingAt(const glm::vec3& point) {
    const Node& eye = CamPlatformManager::getMainCam()->node();
    const glm::quat wanted = math::lookRotation(point - eye.position(), math::kUp);
    const glm::quat goal = glm::normalize(head_ * math::inverse(eye.rotation()) * wanted);
    const glm::quat previous = head_;
    head_ = math::rotateTowards(head_, goal, kHeadTurnDegreesPerSecond / kSecond);
    const GyroscopeReading reading =
        DeviceAxes::gyroscopeFor(head_, previous, 1.0f / kSecond, glm::vec3(0.0f));
    Input::injectGyroscope(reading);
    Input::injectAcceleration(DeviceAxes::accelerometerFor(reading));
    Input::injectCompass(DeviceAxes::compassFor(head_));
    game->frames(1);
  }
  static constexpr float kHeadTurnDegreesPerSecond = 150.0f;
  std::unique_ptr<Launch> game;
  glm::quat head_{1.0f, 0.0f, 0.0f, 0.0f};
};

// The gaze held on the crates on the left pavement as the ride brings them on at its cruising
// speed: the gun (drawn from the start on the cardboard holder) locks on, its grenade sticks to
// them and blows them up where they stand.
TEST_F(PhoneRide, GazeHeldOnAPavementObjectShootsItAndItBlowsUpThere) {
  CrashObj& crates = game->component<CrashObj>(kPavementCrates);
  bool exploded = false;
  crates.crash_local.subscribe(this, [&exploded] { exploded = true; });
  const float x = crates.node().position().x;
  GranateControl* grenade = nullptr;
  for (int frame = 0; frame < 20 * kSecond && !exploded; ++frame) {
    frameLookingAt(crates.node().position());
    for (GranateControl* flying : game->engine->findComponents<GranateControl>())
      if (flying->ExplosiveObj == &crates)
        grenade = flying;
  }
  ASSERT_NE(grenade, nullptr) << "the lock-on never completed";
  ASSERT_TRUE(exploded);
  EXPECT_FLOAT_EQ(crates.node().position().x, x) << "on the pavement";
  EXPECT_FALSE(grenade->object().activeSelf()) << "back with the gun";
  crates.crash_local.unsubscribeAll(this);
}

TEST_F(PhoneRide, AHelicopterHitSlowsTheRideWhichRecoversBeforeThePoliceCatchUp) {
  int frame = 0;
  for (; frame < 30 * kSecond && mover().val > 0.01f; ++frame)
    game->frames(1);
  ASSERT_LE(mover().val, 0.01f) << "no helicopter hit an idle player";
  int recovery = 0;
  for (; recovery < 30 * kSecond && mover().val < 0.9f * mover().minVal; ++recovery)
    game->frames(1);
  EXPECT_LT(recovery, 3 * kSecond) << "back to nine tenths of the cruising speed";
  EXPECT_FALSE(hudShows(HUDCntrol::localHUD->Wtnd));
  game->frames(30 * kSecond);
  EXPECT_FALSE(hudShows(HUDCntrol::localHUD->Wtnd))
      << "the helicopters' hits alone never let the police catch up";
}

// A speed bonus put on the rider's line: the pickup gives its effect and the ride speeds up to
// nearly twice its cruising speed within two seconds.
TEST_F(PhoneRide, ASpeedBonusMakesTheRideFast) {
  const float cruising = mover().forwardSpeed();
  SceneObject& bonus = game->object("Bonus0");
  ASSERT_EQ(bonus.getComponent<BonuseINC>()->mode, BonuseINC::BonuseModes::SpeedRun);
  std::vector<BonuseINC::BonuseModes> given;
  BonuseINC::granted.subscribe(this,
                               [&given](BonuseINC::BonuseModes mode) { given.push_back(mode); });
  const glm::vec3 rider = mover().PlayerBase->node().position();
  Pool::Instantiate(bonus, rider + glm::vec3(0.0f, 1.2f, 8.0f));
  for (int frame = 0; frame < 3 * kSecond && given.empty(); ++frame)
    game->frames(1);
  ASSERT_EQ(given, std::vector<BonuseINC::BonuseModes>{BonuseINC::BonuseModes::SpeedRun});
  game->frames(2 * kSecond);
  EXPECT_GT(mover().forwardSpeed(), 1.6f * cruising);
  BonuseINC::granted.unsubscribeAll(this);
}

// The player rides straight along a line that meets something of the first dressing, the gun
// arm hanging (the gun holstered, so nothing is shot or punched on the way).
TEST_F(SensorRide, WhatTheRideRunsIntoSlowsItOrEndsIt) {
  struct Case {
    const char* name;
    float x;           // the rider's line, across the road
    const char* what;  // what the rider runs into, or empty: a wall
    bool fatal;
  } cases[] = {
      {"a bin on the road", -1.5f, "Stuff0/Bin", false},
      {"crates on the road", 2.0f, "Stuff0/CratesRight", false},
      {"the building's wall", -8.3f, "", false},
      {"the barrier on the pavement", -6.6f, "Stuff0/Barrier", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(game->load("Game"));
    game->frames(2);
    WorldMoover& mover = *WorldMoover::localWM;
    int slowing = 0, fatal = 0;
    RiggedAvatar::hitTaken.subscribe(this, [&](RiggedAvatar::HitKind kind, const SceneObject&) {
      ++(kind == RiggedAvatar::HitKind::Fatal ? fatal : slowing);
    });
    Node& rider = mover.PlayerBase->node();
    rider.setPosition(glm::vec3(c.x, rider.position().y, rider.position().z));
    CrashObj* object = *c.what != 0 ? &game->component<CrashObj>(c.what) : nullptr;
    for (int frame = 0; frame < 6 * kSecond && fatal == 0; ++frame)
      game->frames(1);
    if (c.fatal) {
      EXPECT_EQ(fatal, 1);
      EXPECT_FALSE(mover.enabled()) << "the ride stopped";
      game->frames(kSecond);
      EXPECT_TRUE(hudShows(HUDCntrol::localHUD->Crsh));
    } else {
      EXPECT_EQ(fatal, 0);
      EXPECT_GT(slowing, 0);
      EXPECT_TRUE(mover.enabled());
      EXPECT_GT(mover.PlayerBase->node().position().z, 40.0f) << "rode on";
      if (object != nullptr) {
        EXPECT_TRUE(object->Used()) << "knocked down";
      }
    }
    RiggedAvatar::hitTaken.unsubscribeAll(this);
  }
}

}  // namespace
}  // namespace orbek
