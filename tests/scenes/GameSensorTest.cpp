// The game scene with the simulated person in front of the sensor, calibrated in the menu first
// as a player would: the gun rides in the tracked right hand, aiming the arm at a helicopter
// shoots it down, and the avatar's hips and head pass through the scene's gesture areas when
// the person rises and ducks. Phone mode keeps the gun in the hand the gaze aims.
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "Autopilot.h"
#include "LaunchFixture.h"
#include "SensorGameFixture.h"
#include "hud/HUDCntrol.h"
#include "menu/CamPlatformManager.h"
#include "platform/app/Preferences.h"
#include "platform/core/Maths.h"
#include "platform/render/Camera.h"
#include "platform/scene/Node.h"
#include "player/ActionManager.h"
#include "player/CrashObj.h"
#include "player/GranateControl.h"
#include "player/SimpleGun.h"
#include "services/PrivacyPolicyController.h"
#include "settings/ORBEKData.h"
#include "settings/ORBEKSittings.h"
#include "world/PoliceHopterControl.h"
#include "world/PoliceObjectSpaun.h"
#include "world/WorldMoover.h"

namespace orbek {
namespace {

using testing::kCalibrationFrames;
using testing::Launch;
using testing::roomDirection;
using testing::SensorGameFixture;
using testing::storeConsent;

constexpr const char* kForearm = "Player/Avatar/Hips/Spine/Chest/RightUpperArm/RightForearm";
constexpr const char* kHand = "Player/Avatar/Hips/Spine/Chest/RightUpperArm/RightForearm/RightHand";
constexpr const char* kGun =
    "Player/Avatar/Hips/Spine/Chest/RightUpperArm/RightForearm/RightHand/GunSlot/Gun";
constexpr const char* kMuzzle =
    "Player/Avatar/Hips/Spine/Chest/RightUpperArm/RightForearm/RightHand/GunSlot/Gun/Muzzle";
// The nearer of the two helicopters: the gun takes the nearest one it sees.
constexpr const char* kSlot = "Police/Slot1";
// Frames for the avatar to take up a new aim (the gun smooths its aim over a few steps).
constexpr int kSettleFrames = 10;
// How far the muzzle sits from the wrist: the hand's grip plus the barrel.
constexpr float kMuzzleReach = 0.3f;

glm::vec3 at(const Launch& game, const std::string& path) {
  return game.object(path).node().position();
}

// The game after the person's natural T-pose has calibrated the menu; the person then stands.
class SensorGame : public SensorGameFixture {
 protected:
  // The body rises or sinks to `metres` tall over a fifth of a second, as people move.
  void changeHeight(float metres) {
    const float from = person().height();
    for (int frame = 1; frame <= kSettleFrames; ++frame) {
      person().setHeight(from + (metres - from) * static_cast<float>(frame) / kSettleFrames);
      game->frames(1);
    }
    game->frames(kSettleFrames);
  }
};

TEST_F(SensorGame, TheGunRidesInTheTrackedRightHand) {
  struct Case {
    const char* name;
    glm::vec3 aim;  // in the game, where the arm points
  } cases[] = {
      {"ahead", {0, 0, 1}},
      {"up to the right", {1, 1, 1}},
      {"down to the left", {-0.5f, -1, 1}},
      {"straight right", {1, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    person().aimRightArm(roomDirection(c.aim));
    game->frames(kSettleFrames);
    const glm::vec3 hand = at(*game, kHand);
    const glm::vec3 forearm = hand - at(*game, kForearm);
    EXPECT_LT(math::angle(forearm, c.aim), 5.0f) << "the arm follows the person";
    EXPECT_LT(math::angle(game->object(kGun).node().forward(), c.aim), 5.0f)
        << "the gun points where the arm points";
    EXPECT_LT(glm::length(at(*game, kMuzzle) - hand), kMuzzleReach);
  }
}

// The gun is live while the gun arm is raised ahead (where the player aims from), and
// holstered while it hangs or points away to the side.
TEST_F(SensorGame, TheGunIsArmedWhileTheGunArmIsRaisedAhead) {
  struct Case {
    const char* name;
    std::optional<glm::vec3> aim;  // in the game; none: the arm hangs
    bool armed;
  } cases[] = {
      {"hanging", std::nullopt, false},
      {"ahead", glm::vec3(0, 0, 1), true},
      {"at a helicopter up ahead", glm::vec3(0.3f, 0.5f, 1), true},
      {"straight right", glm::vec3(1, 0, 0), false},
      {"straight up", glm::vec3(0, 1, 0), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.aim)
      person().aimRightArm(roomDirection(*c.aim));
    else
      person().stopAiming();
    game->frames(kSettleFrames);
    EXPECT_EQ(SimpleGun::_localGun->Act, c.armed);
  }
}

TEST_F(SensorGame, TheArmsTheGunAndTheEyeRideAlongWithThePlayer) {
  person().aimRightArm(roomDirection({0, 0, 1}));
  game->frames(kSettleFrames);
  const Node& player = game->object("Player").node();
  const glm::vec3 handFromPlayer = at(*game, kHand) - player.position();
  game->frames(300);
  ASSERT_GT(player.position().z, 10.0f) << "the ride goes on";
  EXPECT_LT(glm::length(at(*game, kHand) - player.position() - handFromPlayer), 0.05f);
  EXPECT_LT(glm::length(at(*game, kMuzzle) - at(*game, kHand)), kMuzzleReach);
  // The view is the avatar's own eye, wherever the ride has taken it.
  EXPECT_LT(glm::length(at(*game, "Player/CameraRig") - SimpleGun::_localGun->HeadMark->position()),
            1e-4f);
}

// The right arm is raised ahead and kept on the nearer helicopter: the gun is armed by the
// raised hand, locks on, and the grenade brings the helicopter down for 1000 points. The wreck
// is passed and recycled, and the slot sends the helicopter up again.
TEST_F(SensorGame, AimingTheArmAtAHelicopterShootsItDownAndItsSlotSendsItAgain) {
  PoliceObjectSpaun& slot = game->component<PoliceObjectSpaun>(kSlot);
  PoliceHopterControl& unit = *slot.thisObject;
  // The nearer slot sends its helicopter up after the farther one's, three seconds into the run.
  for (int i = 0; i < 300 && !unit.object().activeSelf(); ++i)
    game->frames(1);
  ASSERT_TRUE(unit.object().activeSelf());
  const int32_t scoreBefore = HUDCntrol::localHUD->Score;
  const int32_t downed = ORBEKData::Crash_Copter;

  int frames = 0;
  bool shot = false;
  for (; frames < 600 && unit.Active; ++frames) {
    aimAt(unit.CrashControl->node().position());
    game->frames(1);
    shot |= game->engine->findComponent<GranateControl>() != nullptr;
  }
  EXPECT_TRUE(shot) << "no grenade left the gun";
  ASSERT_FALSE(unit.Active) << "not shot down in " << frames << " frames";
  EXPECT_TRUE(SimpleGun::_localGun->Act);
  EXPECT_EQ(HUDCntrol::localHUD->Score - scoreBefore, 1000);
  EXPECT_EQ(ORBEKData::Crash_Copter, downed + 1);
  EXPECT_FALSE(slot.Live);

  // The person rides on with the arm down, weaving across the street as a player dodges the
  // other helicopter's fire: the run has to last until the slot sends its helicopter again.
  Autopilot rider(*game->engine, game->sensor(), {.aims = false});
  auto rideOn = [&] {
    rider.beforeFrame(Launch::kFrame);
    game->engine->advanceFrame(Launch::kFrame);
    rider.afterFrame();
    ++frames;
    ASSERT_EQ(rider.outcome(), Autopilot::Outcome::None) << "the run ended after " << frames;
  };
  const float wreckZ = unit.node().position().z;
  frames = 0;
  while (unit.object().activeSelf() && frames < 1200)
    ASSERT_NO_FATAL_FAILURE(rideOn());
  ASSERT_FALSE(unit.object().activeSelf()) << "the wreck was never recycled";
  EXPECT_GT(game->object("Player").node().position().z, wreckZ);
  while (!unit.object().activeSelf() && frames < 2600)
    ASSERT_NO_FATAL_FAILURE(rideOn());
  ASSERT_TRUE(unit.object().activeSelf()) << "no respawn";
  EXPECT_TRUE(unit.Active);
  EXPECT_TRUE(slot.Live);
  EXPECT_EQ(unit.node().parent(), &game->object(kSlot).node());
  EXPECT_FALSE(unit.CrashControl->Used());
  EXPECT_EQ(game->sceneName(), "Game");
}

// Rising (the tracked body taller, as in a jump) and ducking (shorter) carry the avatar's
// hips and head through their two areas in the order the actions need; the hands and the
// other body part passing the areas on the way play nothing else.
TEST_F(SensorGame, RisingAndDuckingPassTheGestureAreasAndPlayTheirActions) {
  struct Case {
    const char* action;
    float height;  // metres, the person's height for the gesture
  } cases[] = {{"Jump", 1.95f}, {"Duck", 1.5f}};
  std::vector<std::string> fired;
  Man::Action::ActionManager::Go.subscribe(
      this, [&fired](const std::string& name) { fired.push_back(name); });
  const float standing = person().height();
  game->frames(kSettleFrames);
  EXPECT_TRUE(fired.empty()) << "standing still plays nothing";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.action);
    fired.clear();
    changeHeight(c.height);
    changeHeight(standing);
    EXPECT_EQ(fired, std::vector<std::string>{c.action});
    game->frames(60);  // the clip plays out and unlocks the actions
  }
  Man::Action::ActionManager::Go.unsubscribeAll(this);
}

// Phone mode on a cardboard holder: the gun is drawn from the start and the gaze aims the
// arm, so the gun stays in the hand in front of the eye, pointing at what the player looks at.
TEST(PhoneGame, TheGunIsHeldInTheHandTheGazeAims) {
  storeConsent();
  Launch game("none");
  ASSERT_TRUE(game.load("Game"));
  game.frames(60);
  ASSERT_FALSE(ORBEKSittings::Sensor());
  SimpleGun& gun = *SimpleGun::_localGun;
  ASSERT_TRUE(gun.Act);
  EXPECT_TRUE(game.object("Player/Avatar/Hips/Spine/Chest/RightUpperArm").activeInHierarchy());
  EXPECT_FALSE(game.object("Player/Avatar/Hips/Spine/Chest/LeftUpperArm").activeSelf());
  const glm::vec3 eye = gun.HeadMark->position();
  const glm::vec3 muzzle = at(game, kMuzzle);
  EXPECT_GT(muzzle.z, eye.z + 0.3f) << "held out ahead";
  EXPECT_LT(glm::length(muzzle - at(game, kHand)), kMuzzleReach);
  // The gun aims the arm at the point a metre ahead on the gaze.
  const glm::vec3 gazed = eye + CamPlatformManager::getMainCam()->node().forward();
  EXPECT_LT(math::angle(game.object(kGun).node().forward(), gazed - at(game, kHand)), 5.0f);
}

}  // namespace
}  // namespace orbek
