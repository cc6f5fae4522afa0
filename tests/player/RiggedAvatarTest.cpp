// The avatar in a headless game scene: posed from the tracked skeleton (a simulated person
// in front of the simulated sensor) or held in the free pose, steering the ride by the lean
// and sorting the capsule's knocks into damage bands.
#include "player/RiggedAvatar.h"

#include <memory>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "calibration/SimCalibrationFixture.h"
#include "hud/HudRig.h"
#include "platform/animation/Animator.h"
#include "platform/bodytracking/SimulatedSensor.h"
#include "platform/bodytracking/Tracker.h"
#include "platform/core/ClassState.h"
#include "platform/core/Maths.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/ControllerHit.h"
#include "platform/physics/Rigidbody.h"
#include "player/ActionManager.h"
#include "player/CrashObj.h"
#include "settings/ORBEKData.h"
#include "settings/ORBEKSittings.h"
#include "world/WorldMoover.h"

namespace orbek {
namespace {

using bt::JointType;
using Modes = ORBEKSittings::modesGame;
using Platform = ORBEKSittings::PlatformMode;

// At 30 frames a second, the 90 frames of the lean test last three seconds.
constexpr float kFrame = 1.0f / 30.0f;
// The rest direction of the test rig's right arm bones: the avatar's right.
constexpr glm::vec3 kArmRest{1.0f, 0.0f, 0.0f};

// The avatar's bones, built in code the way the scene loader builds them: the torso under a
// hip turned a quarter to the left, so that a sideways lean shows as a turn about the torso's
// own x axis; a right arm of two bones; a head on each model; a node moved to the right hand.
struct AvatarRig {
  // The settings come first, then the world and the HUD, and the player last. The player stays
  // switched off until activate(), so a test can still move nodes or change fields before the
  // avatar's enable hooks run.
  AvatarRig(Engine& engine, Modes mode, Platform platform = Platform::CardBoard, bool gyro = true) {
    auto* asset = engine.createObject("Settings").addComponent<ORBEKSittings>();
    asset->mode = mode;
    asset->PlatformGame = platform;
    asset->HaveGyro = gyro;
    asset->Inicializate();
    SceneObject& world = engine.createObject("World");
    // Off while its references are set, so that the mover's hooks already find the capsule and the
    // police object.
    world.setActive(false);
    mover = world.addComponent<WorldMoover>();
    mover->ChCo = engine.createObject("Capsule").addComponent<CharacterController>();
    mover->policeObject = &engine.createObject("Police");
    world.setActive(true);
    hud = &buildHud(engine);

    player = &engine.createObject("Player");
    player->setActive(false);
    // The false keeps the new node's local pose rather than its world pose, so the spine takes on
    // the turn of the hips. A null parent means the player's node, not the scene root.
    auto node = [&](const char* name, Node* parent) {
      Node& made = engine.createObject(name).node();
      made.setParent(parent ? parent : &player->node(), false);
      return &made;
    };
    base = node("Avatar", nullptr);
    Node* hips = node("Hips", base);
    // A yaw of 270 lays the spine's x axis along the world's z axis, which is the axis a sideways
    // lean turns about.
    hips->setLocalEulerAngles({0.0f, 270.0f, 0.0f});
    torso = node("Spine", hips);
    upperArm = node("RightUpperArm", base);
    forearm = node("RightForearm", upperArm);
    head = node("Head", base);
    persHead = node("PersHead", base);
    // It hangs under the player rather than under the avatar's root, so it follows the ride
    // without also picking up the height the root is given.
    handTarget = node("RightHandTarget", nullptr);
    SceneObject& man = engine.createObject("Man");
    man.node().setParent(&player->node());
    animator = man.addComponent<Animator>();

    avatar = player->addComponent<RiggedAvatar>();
    // The joints listed here turn their bones, while those in jointPersMove below have their nodes
    // moved to the joint's position.
    avatar->BaseAvatar = base;
    avatar->jointAvatar = {{JointType::Torso, torso, {}},
                           {JointType::RightShoulder, upperArm, {}},
                           {JointType::RightElbow, forearm, {}}};
    avatar->jointPers = {{JointType::RightShoulder, upperArm, {}}};
    avatar->jointPersMove = {{JointType::RightHand, handTarget, {}}};
    avatar->torso = torso;
    avatar->head = head;
    avatar->headPivot = head;
    avatar->PersHead = persHead;
    avatar->ManAnimator = animator;
    // The string is the sequence of detected letters that sets the action off: an a followed by a
    // b plays Jump.
    avatar->Actions = {{"Jump", {"ab"}}, {"Duck", {"cd"}}};
    // Each band holds its lower angle, its upper angle and the k taken off the speed, at 0.0001
    // per unit. The size of the angle counts, not its sign, so -44 lands in Midle and costs 0.005.
    // An angle on the shared edge of 45 belongs to Low, and one beyond 135 falls in no band.
    avatar->Low = {45.0f, 135.0f, 20};
    avatar->Midle = {20.0f, 45.0f, 50};
    avatar->Fatal = {0.0f, 20.0f, 0};
    // One entry, for the one joint in jointPers: the free pose turns the right upper arm by 60
    // degrees.
    avatar->FreePoseJoint = {math::euler(0.0f, 0.0f, 60.0f)};
  }
  void activate() { player->setActive(true); }

  WorldMoover* mover = nullptr;
  HUDCntrol* hud = nullptr;
  SceneObject* player = nullptr;
  Node* base = nullptr;
  Node* torso = nullptr;
  Node* upperArm = nullptr;
  Node* forearm = nullptr;
  Node* head = nullptr;
  Node* persHead = nullptr;
  Node* handTarget = nullptr;
  Animator* animator = nullptr;
  RiggedAvatar* avatar = nullptr;
};

// A simulated person in front of the simulated sensor, the game's tracking chain and the
// avatar in sensor mode.
struct SensorScene {
  SensorScene() {
    sensor = std::make_shared<bt::SimulatedSensor>(testing::smallImages());
    // The back end has to be in place before the tracking chain is built. That is why chain and
    // rig are optionals filled in here instead of members built ahead of this body.
    bt::Tracker::setBackend(sensor);
    // Long enough that standing about never calibrates.
    chain.emplace(1000.0f, false, false);
    rig.emplace(chain->engine, Modes::Sensor);
    rig->activate();
  }
  bt::SimulatedPerson& person() { return sensor->person(); }
  void frame() { chain->engine.advanceFrame(kFrame); }
  // Gives the tracker up to 300 frames, ten simulated seconds, to pick the person up; user 0 means
  // nobody. Tests assert the result, because worldJoint reads through the current skeleton without
  // checking that there is one.
  bool waitForUser() {
    for (int i = 0; i < 300 && CurrentUserTracker::CurrentUser() == 0; ++i)
      frame();
    return CurrentUserTracker::CurrentUser() != 0;
  }

  std::shared_ptr<bt::SimulatedSensor> sensor;
  // The rig's objects live in this chain's engine, so the chain has to be filled before the rig.
  std::optional<testing::CalibrationChain> chain;
  std::optional<AvatarRig> rig;
};

// A skeleton joint's position in the calibrated world, metres.
glm::vec3 worldJoint(JointType type) {
  // The joint arrives in millimetres in the sensor's own axes. It is scaled to metres, turned by
  // the sensor's orientation and only then raised by the floor height, which runs along the
  // world's vertical: 1500 mm becomes 1.5 m before the turn.
  const glm::vec3 mm =
      TrackingUtils::ToVector3(CurrentUserTracker::CurrentSkeleton()->GetJoint(type));
  return glm::vec3(0.0f, CalibrationInfo::FloorHeight(), 0.0f) +
         CalibrationInfo::SensorOrientation() * (0.001f * mm);
}

// The avatar stands with its back to the sensor, so a direction of the room reaches the
// avatar turned half about the vertical.
glm::vec3 seenByAvatar(const glm::vec3& room) {
  // Meant for directions only: (-1, 0, 0) becomes (1, 0, 0). Joint positions, such as the hand
  // target's, are compared without this turn.
  return {-room.x, room.y, -room.z};
}

TEST(RiggedAvatarSensor, EveryFrameShowsTheSkeletonDeliveredInThatFrame) {
  SensorScene scene;
  ASSERT_TRUE(scene.waitForUser());
  const glm::vec3 aims[] = {{-1, 0, 0}, {-1, 1, 0}, {0, 1, 0}, {0, 0, -1}, {-1, -1, -1}};
  int frame = 0;
  for (const glm::vec3& aim : aims) {
    SCOPED_TRACE(::testing::Message() << "aim " << aim.x << "," << aim.y << "," << aim.z);
    scene.person().aimRightArm(aim);
    // The person grows by 2 cm with each aim, from 1.60 to 1.68 m, so a torso height left over
    // from the frame before would miss the tight tolerance below.
    scene.person().setHeight(1.6f + 0.02f * static_cast<float>(frame++));
    // A single frame per aim: the pose may neither lag behind nor be smoothed. The joints are read
    // after it, so both sides of each comparison come from the same skeleton.
    scene.frame();
    const glm::vec3 torso = worldJoint(JointType::Torso);
    EXPECT_NEAR(scene.rig->base->position().y, torso.y, 1e-4f);
    EXPECT_NEAR(scene.rig->base->position().x, 0.0f, 1e-6f);
    EXPECT_NEAR(math::distance(scene.rig->handTarget->position(), worldJoint(JointType::RightHand)),
                0.0f, 1e-4f);
    const glm::vec3 forearm = worldJoint(JointType::RightWrist) - worldJoint(JointType::RightElbow);
    // The expected direction runs from the tracked elbow to the tracked wrist, so the check
    // follows the skeleton delivered rather than the aim requested.
    EXPECT_LT(math::angle(scene.rig->forearm->rotation() * kArmRest, seenByAvatar(forearm)), 3.0f);
  }
}

// The ride carries the player on and sideways: the avatar's root keeps the torso's height
// above the player's feet wherever the player is, and the nodes moved to joints (the right
// hand's target) ride along with it instead of staying at the start line.
TEST(RiggedAvatarSensor, TheAvatarRidesAlongWithThePlayer) {
  SensorScene scene;
  ASSERT_TRUE(scene.waitForUser());
  for (const glm::vec3& at : {glm::vec3(0, 0, 0), glm::vec3(0, 0, 35), glm::vec3(-1.5f, 0, 80)}) {
    SCOPED_TRACE(::testing::Message() << "player at z " << at.z);
    scene.rig->player->node().setPosition(at);
    scene.frame();
    // Only the torso's height enters the root's position; its sideways and forward offsets in the
    // room are dropped. The hand target below takes the joint's full position on top of the
    // player's.
    const glm::vec3 expected = at + glm::vec3(0.0f, worldJoint(JointType::Torso).y, 0.0f);
    EXPECT_LT(math::distance(scene.rig->base->position(), expected), 1e-4f);
    EXPECT_LT(
        math::distance(scene.rig->handTarget->position(), at + worldJoint(JointType::RightHand)),
        1e-4f);
  }
}

TEST(RiggedAvatarSensor, TheArmsFollowTheSimulatedPersonsAim) {
  SensorScene scene;
  ASSERT_TRUE(scene.waitForUser());
  struct Case {
    const char* name;
    glm::vec3 aim;       // in the room, as the person points
    glm::vec3 expected;  // where the avatar's arm points in the game
  } cases[] = {
      {"to the person's right", {-1, 0, 0}, {1, 0, 0}},
      {"straight up", {0, 1, 0}, {0, 1, 0}},
      {"at the sensor", {0, 0, -1}, {0, 0, 1}},
      {"down to the left front", {-1, -1, -1}, {1, -1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    scene.person().aimRightArm(c.aim);
    // Each aim gets five frames to come through before the pose is read.
    for (int i = 0; i < 5; ++i)
      scene.frame();
    // Aiming stretches the arm straight, so both of its bones must point the same way.
    EXPECT_LT(math::angle(scene.rig->upperArm->rotation() * kArmRest, c.expected), 5.0f);
    EXPECT_LT(math::angle(scene.rig->forearm->rotation() * kArmRest, c.expected), 5.0f);
  }
}

TEST(RiggedAvatarSensor, LeaningSteersTheRideThatWay) {
  struct Case {
    const char* name;
    float lean;  // degrees towards the person's right
    float sign;
    // The head's yaw counts relative to the ride. Yaw 0 with rideYaw 90 reads as 270 and gives
    // full steering, while yaw 0 with rideYaw 0 reads as 0 and gives none, which is why the last
    // row expects a sign of 0 despite a 20 degree lean.
    float headYaw = 270.0f;  // facing along a ride toward 270: the whole lean counts
    float rideYaw = 0.0f;
  } cases[] = {{"right", 20.0f, 1.0f},
               {"left", -20.0f, -1.0f},
               {"upright", 0.0f, 0.0f},
               {"right, looking along a ride on +z", 20.0f, 1.0f, 0.0f, 90.0f},
               {"left, looking along a ride on +z", -20.0f, -1.0f, 0.0f, 90.0f},
               {"looking along +z in a world riding toward 270", 20.0f, 0.0f, 0.0f, 0.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Class-level state such as WorldMoover::ToMower outlives a scene, so every case starts from a
    // clean slate.
    ClassState::resetAll();
    SensorScene scene;
    ASSERT_TRUE(scene.waitForUser());
    scene.rig->avatar->rideYaw = c.rideYaw;
    scene.rig->head->setRotation(math::euler(0.0f, c.headYaw, 0.0f));
    scene.person().setLean(c.lean);
    // moveAngles eases toward the lean, so it needs these frames to settle.
    for (int i = 0; i < 90; ++i)
      scene.frame();
    // A lean of 30 degrees is full strength, so 20 degrees to the right settle near 0.667 and 20
    // to the left near -0.667.
    const float target = c.sign * std::fabs(c.lean) / 30.0f;
    EXPECT_NEAR(scene.rig->avatar->RL_Torso_kRot, target, 0.1f);
    EXPECT_NEAR(scene.rig->avatar->moveAngles, target, 0.15f);
    // Compared with the avatar's own value rather than the target: animator and world must receive
    // exactly the number the avatar holds, settled or not.
    EXPECT_FLOAT_EQ(scene.rig->animator->GetFloat("RightLeftTorso"), scene.rig->avatar->moveAngles);
    EXPECT_EQ(WorldMoover::ToMower, glm::vec3(1, 0, 0) * scene.rig->avatar->moveAngles);
  }
}

TEST(RiggedAvatarSensor, NobodyTrackedLeavesTheAvatarWhereItIsButTheHeadStillTurns) {
  ClassState::resetAll();
  testing::CalibrationChain chain(1000.0f, false, false);  // the no-sensor back end
  AvatarRig rig(chain.engine, Modes::Sensor);
  // Placed off the origin, so that staying put can be told apart from being reset to zero.
  rig.base->setPosition({0.0f, 0.5f, 0.0f});
  rig.activate();
  chain.engine.advanceFrame(kFrame);  // started: no camera rig in this scene
  Node& camera = chain.engine.createObject("Camera").node();
  rig.avatar->headDirectionTransform = &camera;
  camera.setLocalRotation(math::euler(0.0f, 40.0f, 0.0f));
  for (int i = 0; i < 10; ++i)
    chain.engine.advanceFrame(kFrame);
  EXPECT_EQ(rig.base->position(), glm::vec3(0.0f, 0.5f, 0.0f));
  EXPECT_LT(math::angle(rig.head->rotation(), math::euler(0.0f, 40.0f, 0.0f)), 0.01f);
  // The second model's head copies the local rotation of the first.
  EXPECT_LT(math::angle(rig.persHead->localRotation(), rig.head->localRotation()), 0.01f);
}

TEST(RiggedAvatarSensor, TheActionTableHoldsTheAvatarsActionsAndPlaysThem) {
  Engine engine;
  engine.system<InputSystem>();
  // Go belongs to the class and not to a scene, so a listener can survive from an earlier one.
  // After the avatar's start exactly one may be left; otherwise an action would reach old
  // listeners too.
  Man::Action::ActionManager::Go.subscribe([](const std::string&) {});  // a stale listener
  AvatarRig rig(engine, Modes::Sensor);
  rig.activate();
  engine.advanceFrame(kFrame);
  EXPECT_EQ(Man::Action::ActionManager::Go.size(), 1u);
  Man::Action::ActionManager::AddDetectAction('a', "Jump");
  Man::Action::ActionManager::AddDetectAction('b', "Jump");
  EXPECT_TRUE(rig.animator->GetBool("Jump"));
  // One action adds 0.03 to the speed. A value of 0.14 would mean that the first letter had
  // already played the action by itself.
  EXPECT_FLOAT_EQ(rig.mover->needVal, 0.08f + 0.03f);
}

TEST(RiggedAvatarActions, ActAnimationEventsAndTheLock) {
  Engine engine;
  AvatarRig rig(engine, Modes::Phone);
  rig.activate();
  RiggedAvatar& avatar = *rig.avatar;
  // While locked, Act changes neither the animator's flag nor the speed; the checks below cover
  // both.
  avatar.LockDislock(1);
  avatar.Act("Jump");
  EXPECT_FALSE(rig.animator->GetBool("Jump"));
  EXPECT_FLOAT_EQ(rig.mover->needVal, 0.08f);
  avatar.LockDislock(0);
  avatar.Act("Jump");
  EXPECT_TRUE(rig.animator->GetBool("Jump"));
  EXPECT_FLOAT_EQ(rig.mover->needVal, 0.11f);
  avatar.SetUnBoolOperation("Jump");
  EXPECT_FALSE(rig.animator->GetBool("Jump"));
  // Fatal is the exception to the clearing seen with Jump: after this call its flag reads true.
  avatar.SetUnBoolOperation("Fatal");
  EXPECT_TRUE(rig.animator->GetBool("Fatal"));
  rig.animator->SetFloat("WorldCollider", 12.0f);
  avatar.SetZeroFloatOperation("WorldCollider");
  EXPECT_FLOAT_EQ(rig.animator->GetFloat("WorldCollider"), 0.0f);
}

TEST(RiggedAvatarLean, RollToLeanAndFacingFactor) {
  // The roll is first brought to within half a turn either side of zero, then divided by -30: 330
  // counts as -30 and gives 1. The result is not clamped, so 179 gives about -5.97.
  struct Case {
    float in, lean;
  } leans[] = {{0, 0},
               {30, -1},
               {15, -0.5f},
               {330, 1},
               {345, 0.5f},
               {179, -179.0f / 30.0f},
               {181, 179.0f / 30.0f},
               {180, 0},      // upside down: no steering
               {-45, 1.5f}};  // a tilt without gyroscope reads negative
  for (const Case& c : leans)
    EXPECT_NEAR(RiggedAvatar::LeanOfRoll(c.in), c.lean, 1e-5f) << c.in;
  // The factor climbs from 0 at 160 to 1 at 250, holds until 290 and then falls over another 90
  // degrees: 205 gives 45/90 and 359 gives 21/90. A yaw of 0 gives 0, so the fall does not carry
  // on past the full turn.
  struct Facing {
    float yaw, factor;
  } facings[] = {{0, 0},   {100, 0}, {160, 0},    {205, 0.5f},         {250, 1},
                 {270, 1}, {290, 1}, {335, 0.5f}, {359, 21.0f / 90.0f}};
  for (const Facing& c : facings) {
    EXPECT_NEAR(RiggedAvatar::FacingFactor(c.yaw), c.factor, 1e-5f) << c.yaw;
    // A world that rides toward 270 reads the head as it is.
    EXPECT_NEAR(RiggedAvatar::FacingFactor(RiggedAvatar::FacingYaw(c.yaw, 0.0f)), c.factor, 1e-5f)
        << c.yaw;
  }
}

// Our city rides along +z (yaw 0): the ride is turned 90 degrees from the rules' 270.
TEST(RiggedAvatarLean, FacingAlongARideThatRunsAlongPlusZ) {
  constexpr float kAlongPlusZ = 90.0f;
  struct Case {
    const char* name;
    float headYaw, factor;
  } cases[] = {
      {"looking straight ahead", 0.0f, 1.0f},
      {"a little left of ahead", 340.0f, 1.0f},
      {"a little right of ahead", 20.0f, 1.0f},
      {"right, half strength", 65.0f, 0.5f},
      {"turned right 90", 90.0f, 0.0f},           // reads 0, as the rules' own head turned right
      {"turned left 90", 270.0f, 20.0f / 90.0f},  // reads 180
      {"looking back", 180.0f, 0.0f},
      {"a hair left of ahead", -1e-6f, 1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The reading is the head's yaw minus the ride's, wrapped into one turn: 65 - 90 = -25 becomes
    // 335, which is half strength, and 340 - 90 = 250 is still full.
    const float read = RiggedAvatar::FacingYaw(c.headYaw, kAlongPlusZ);
    EXPECT_GE(read, 0.0f);
    // The upper end is excluded: a head turned right by 90 has to read 0, not 360.
    EXPECT_LT(read, 360.0f);
    EXPECT_NEAR(RiggedAvatar::FacingFactor(read), c.factor, 1e-5f);
  }
}

TEST(RiggedAvatarPhone, TheFreePoseIsHeldAndTheLeanComesFromThePhone) {
  Engine engine;
  engine.system<InputSystem>();
  AvatarRig rig(engine, Modes::Phone, Platform::CardBoard, false);
  rig.activate();
  engine.advanceFrame(kFrame);
  EXPECT_LT(math::angle(rig.upperArm->rotation(), math::euler(0.0f, 0.0f, 60.0f)), 0.01f);
  // The input's gyroscope is switched on even though the settings say the device has none.
  EXPECT_TRUE(Input::gyro().enabled());

  struct Case {
    float tiltX;  // g
    // The lean settles at three times the sideways tilt: 0.2 g gives 0.6, the same as a roll of 18
    // degrees over 30.
    float settled;
  } cases[] = {{0.0f, 0.0f}, {0.2f, 0.6f}, {-0.1f, -0.3f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tiltX);
    Input::injectAcceleration({c.tiltX, -1.0f, 0.0f});
    // About 6.7 simulated seconds, enough for the easing to come within a thousandth of its
    // target.
    for (int i = 0; i < 200; ++i)
      engine.advanceFrame(kFrame);
    EXPECT_NEAR(rig.avatar->moveAngles, c.settled, 1e-3f);
    EXPECT_NEAR(rig.animator->GetFloat("RightLeftTorso"), c.settled, 1e-3f);
    // Taking the length of the difference also catches any stray movement along y or z.
    EXPECT_NEAR(glm::length(WorldMoover::ToMower - glm::vec3(c.settled, 0, 0)), 0.0f, 1e-3f);
  }
}

TEST(RiggedAvatarPhone, WithAGyroscopeAHeadTurnedAwayCancelsTheRoll) {
  Engine engine;
  engine.system<InputSystem>();
  AvatarRig rig(engine, Modes::Phone);
  Node& camera = engine.createObject("Camera").node();
  rig.activate();
  engine.advanceFrame(kFrame);  // started: no camera rig in this scene
  // The roll is read from this node while the facing comes from the head, so the two can be set
  // independently.
  rig.avatar->TrgetRotater = &camera;
  camera.setLocalEulerAngles({0.0f, 0.0f, 20.0f});
  struct Case {
    // A yaw of 100 has facing factor 0 and cancels the 20 degree roll; 270 has factor 1 and lets
    // all of it through, as -20/30.
    float yaw, target;
  } cases[] = {{100.0f, 0.0f}, {270.0f, -20.0f / 30.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.yaw);
    rig.head->setRotation(math::euler(0.0f, c.yaw, 0.0f));
    engine.advanceFrame(kFrame);
    // RL_Torso_kRot is the lean being steered toward, not the eased moveAngles, so one frame is
    // enough.
    EXPECT_NEAR(rig.avatar->RL_Torso_kRot, c.target, 1e-4f);
  }
}

TEST(RiggedAvatarPhone, AJerkOrTheDpadPlaysARandomActionUntilTheClipLocks) {
  struct Case {
    const char* name;
    Platform platform;
    // The threshold of 0.5 is included, as the first two rows show. Each platform listens to one
    // trigger only: the jerk in the cardboard holder, the D-pad on Oculus.
    float jerk;  // g upwards
    bool dpad;
    bool plays;
  } cases[] = {
      {"cardboard jerk", Platform::CardBoard, 0.5f, false, true},
      {"cardboard weak jerk", Platform::CardBoard, 0.49f, false, false},
      {"cardboard D-pad", Platform::CardBoard, 0.0f, true, false},
      {"Oculus D-pad", Platform::Oculus, 0.0f, true, true},
      {"Oculus jerk", Platform::Oculus, 0.8f, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClassState::resetAll();
    Engine engine;
    engine.system<InputSystem>();
    AvatarRig rig(engine, Modes::Phone, c.platform);
    rig.mover->stoppedVal = 0.0f;  // no decay between the frames: only the actions count
    rig.activate();
    GyroscopeReading reading;
    reading.userAcceleration = {0.0f, c.jerk, 0.0f};
    Input::injectGyroscope(reading);
    Input::injectHeadsetButton(HeadsetButton::DpadRight, c.dpad);
    engine.advanceFrame(kFrame);
    // The pick is random, so either flag counts as a played action.
    const bool played = rig.animator->GetBool("Jump") || rig.animator->GetBool("Duck");
    EXPECT_EQ(played, c.plays);
    // Each action played adds 0.03, so the speed counts the plays: 0.11 after the first frame and
    // 0.14 after the second, where it stays once locked.
    EXPECT_FLOAT_EQ(rig.mover->needVal, c.plays ? 0.11f : 0.08f);
    // Held on, it repeats every frame until a clip's event locks the actions.
    engine.advanceFrame(kFrame);
    EXPECT_FLOAT_EQ(rig.mover->needVal, c.plays ? 0.14f : 0.08f);
    rig.avatar->LockDislock(1);
    engine.advanceFrame(kFrame);
    EXPECT_FLOAT_EQ(rig.mover->needVal, c.plays ? 0.14f : 0.08f);
  }
}

TEST(RiggedAvatarPhone, TheRandomActionCoversTheWholeTable) {
  Engine engine;
  engine.system<InputSystem>();
  AvatarRig rig(engine, Modes::Phone);
  rig.activate();
  GyroscopeReading reading;
  reading.userAcceleration = {0.0f, 1.0f, 0.0f};
  Input::injectGyroscope(reading);
  bool jumped = false, ducked = false;
  // With two actions picked evenly, missing one of them in 50 draws is practically impossible.
  for (int i = 0; i < 50; ++i) {
    engine.advanceFrame(kFrame);
    jumped |= rig.animator->GetBool("Jump");
    ducked |= rig.animator->GetBool("Duck");
    // The flags stay set until somebody clears them; clearing them here lets each pass see only
    // its own pick.
    rig.animator->SetBool("Jump", false);
    rig.animator->SetBool("Duck", false);
  }
  EXPECT_TRUE(jumped);
  EXPECT_TRUE(ducked);
}

// ---- the capsule's knocks

class RiggedAvatarHits : public ::testing::Test {
 protected:
  // The player is switched on but no frame is run: knocks are passed straight to onControllerHit,
  // so nothing else changes the speed between a knock and its check.
  RiggedAvatarHits() : rig(engine, Modes::Phone) { rig.activate(); }

  // A knock on an object of `tag` whose surface faces `normal` (towards the capsule).
  void hit(const std::string& tag, const glm::vec3& normal, bool destructible = false) {
    SceneObject& touched = engine.createObject("Touched");
    touched.setTag(tag);
    if (destructible) {
      // Switched off while the collider is assigned, so that CrashObj's hooks already find it.
      touched.setActive(false);
      crash = touched.addComponent<CrashObj>();
      crash->BC = touched.addComponent<BoxCollider>();
      touched.setActive(true);
    }
    ControllerHit h;
    h.object = &touched;
    h.normal = normal;
    rig.avatar->onControllerHit(h);
  }
  // A surface on the right faces left: 90 degrees gives the normal (-1, 0, 0), which HitDirection
  // turns back into 90.
  static glm::vec3 fromAngle(float degrees) {
    // The normal of a surface hit `degrees` to the right of straight ahead.
    return math::euler(0.0f, degrees, 0.0f) * glm::vec3(0.0f, 0.0f, -1.0f);
  }

  Engine engine;
  AvatarRig rig;
  CrashObj* crash = nullptr;
};

TEST_F(RiggedAvatarHits, TheDirectionOfAKnockFromItsNormal) {
  // The normal points back at the capsule, so an obstacle straight ahead has a normal along -z and
  // reads as 0.
  EXPECT_NEAR(RiggedAvatar::HitDirection({0, 0, -1}), 0.0f, 1e-3f);
  EXPECT_NEAR(RiggedAvatar::HitDirection({-1, 0, 0}), 90.0f, 1e-3f);   // on the right
  EXPECT_NEAR(RiggedAvatar::HitDirection({1, 0, 0}), -90.0f, 1e-3f);   // on the left
  // Straight from behind comes out as -180 rather than 180, so the sign matters to whoever
  // compares the raw value.
  EXPECT_NEAR(RiggedAvatar::HitDirection({0, 0, 1}), -180.0f, 1e-3f);  // from behind
}

TEST_F(RiggedAvatarHits, EachBandCostsItsShareOfTheSpeed) {
  struct Case {
    const char* name;
    float angle;
    int removed;  // RemoveSpeed's k
    bool right, left;
  } cases[] = {
      {"graze on the right", 90.0f, 20, true, false},
      {"graze on the left", -90.0f, 20, false, true},
      {"at the band's lower edge", 45.0f, 20, true, false},
      {"medium", 30.0f, 50, false, false},
      {"medium on the left", -44.0f, 50, false, false},
      {"in no band", 150.0f, 0, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The speed and both HUD flags carry over from the knock before, so each case sets them
    // afresh.
    rig.mover->needVal = 0.12f;
    rig.hud->OnRight.Active = rig.hud->OnLeft.Active = false;
    hit("Wall", fromAngle(c.angle));
    // A k of 20 leaves 0.118, a k of 50 leaves 0.115, and in no band the speed stays at 0.12.
    EXPECT_NEAR(rig.mover->needVal, 0.12f - 0.0001f * static_cast<float>(c.removed), 1e-6f);
    // The animator gets the signed angle even when the knock falls in no band. The HUD's side
    // marks light up only for a graze.
    EXPECT_NEAR(rig.animator->GetFloat("WorldCollider"), c.angle, 1e-3f);
    EXPECT_EQ(rig.hud->OnRight.Active, c.right);
    EXPECT_EQ(rig.hud->OnLeft.Active, c.left);
    EXPECT_TRUE(rig.mover->enabled());
  }
}

TEST_F(RiggedAvatarHits, OverlappingBandsResolveInFavourOfTheMediumOne) {
  // Low now reaches down over Midle, so 30 degrees lies in both. Only Midle's 50 is charged:
  // neither Low's 20 nor the sum of 70.
  rig.avatar->Low = {20.0f, 90.0f, 20};
  rig.mover->needVal = 0.12f;
  hit("Wall", fromAngle(30.0f));
  EXPECT_NEAR(rig.mover->needVal, 0.12f - 0.0050f, 1e-6f);
  EXPECT_TRUE(rig.hud->OnRight.Active);  // the graze still shows
}

TEST_F(RiggedAvatarHits, AHeadOnCrashEndsTheRun) {
  rig.mover->needVal = 0.12f;
  // Five degrees lies inside the Fatal band of 0 to 20.
  hit("Wall", fromAngle(5.0f));
  EXPECT_FALSE(rig.mover->enabled());
  EXPECT_TRUE(rig.animator->GetBool("Fatal"));
  EXPECT_TRUE(rig.hud->FatalEnd.Active);
  EXPECT_EQ(ORBEKData::Fatal_Game, 1);
  EXPECT_FLOAT_EQ(rig.mover->needVal, 0.12f);  // no speed removed
  // Unlike the other bands, a fatal knock does not pass its angle to the animator.
  EXPECT_FALSE(rig.animator->GetFloat("WorldCollider") != 0.0f);
}

TEST_F(RiggedAvatarHits, HeadOnIntoADinamicObjectOnlySlows) {
  struct Case {
    const char* name;
    bool destructible;
  } cases[] = {{"plain", false}, {"destructible", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    rig.mover->needVal = 0.12f;
    crash = nullptr;
    // Five degrees to the left would be fatal on a wall. With this tag the knock is charged like a
    // medium one, and a CrashObj on the object is used up as well.
    hit("DinamicObject", fromAngle(-5.0f), c.destructible);
    EXPECT_TRUE(rig.mover->enabled());
    EXPECT_FALSE(rig.animator->GetBool("Fatal"));
    EXPECT_NEAR(rig.mover->needVal, 0.12f - 0.0050f, 1e-6f);
    // Null in the plain case, where the object has no CrashObj to look at.
    if (crash) {
      EXPECT_TRUE(crash->Used());
    }
  }
}

TEST_F(RiggedAvatarHits, TheHandsAndThePlayerAreNotKnocks) {
  for (const char* tag : {"R_Hand", "L_Hand", "Player"}) {
    SCOPED_TRACE(tag);
    rig.mover->needVal = 0.12f;
    // Dead ahead would end the run for an ordinary object, so an untouched mover, speed and
    // animator show that the tag is what rules these knocks out.
    hit(tag, fromAngle(0.0f));
    EXPECT_TRUE(rig.mover->enabled());
    EXPECT_FLOAT_EQ(rig.mover->needVal, 0.12f);
    EXPECT_FLOAT_EQ(rig.animator->GetFloat("WorldCollider"), 0.0f);
    EXPECT_FALSE(rig.animator->GetBool("Fatal"));
  }
}

}  // namespace
}  // namespace orbek
