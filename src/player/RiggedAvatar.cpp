#include "player/RiggedAvatar.h"

#include <cmath>

#include "calibration/CalibrationInfo.h"
#include "calibration/TPoseCalibration.h"
#include "hud/HUDCntrol.h"
#include "menu/CamPlatformManager.h"
#include "platform/animation/Animator.h"
#include "platform/bodytracking/Skeleton.h"
#include "platform/core/Maths.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/physics/ControllerHit.h"
#include "platform/scene/Node.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/TypeBuilder.h"
#include "player/ActionManager.h"
#include "player/CrashObj.h"
#include "settings/ORBEKSittings.h"
#include "tracking/CurrentUserTracker.h"
#include "tracking/TrackingUtils.h"
#include "world/WorldMoover.h"

namespace orbek {

namespace {
// Millimetres of the tracker to metres of the world.
constexpr float kMillimetresToMetres = 0.001f;
// An upward jerk of the phone (g, gravity removed) at least this strong plays an action.
constexpr float kPhoneJerk = 0.5f;
// The smoothed lean covers this share of the way to its target per second.
constexpr float kLeanFollowPerSecond = 2.0f;
// Half a turn: rolls below it lean one way, above it the other.
constexpr float kHalfTurn = 180.0f;
// Without a gyroscope the phone's sideways tilt (g) reads as a roll of this many degrees.
constexpr float kTiltToRoll = -90.0f;
// The facing factor starts to grow past this yaw and reaches full strength 90 degrees later.
constexpr float kFacingStart = 160.0f;
// Yaws from here on use the falling side of the facing factor.
constexpr float kFacingTurn = 260.0f;
// The falling side of the facing factor reaches nothing at this yaw (20 degrees past a turn).
constexpr float kFacingEnd = 380.0f;

const std::string kRightHandTag = "R_Hand";
const std::string kLeftHandTag = "L_Hand";
const std::string kPlayerTag = "Player";
const std::string kDinamicObjectTag = "DinamicObject";
const std::string kFatalParameter = "Fatal";
const std::string kWorldColliderParameter = "WorldCollider";
const std::string kRightLeftTorsoParameter = "RightLeftTorso";

Node* nodeOf(SceneObject* object) {
  return object == nullptr ? nullptr : &object->node();
}

// In the calibrated world frame, metres.
glm::vec3 jointPositionMetres(const bt::Skeleton& skeleton, bt::JointType type) {
  return CalibrationInfo::SensorOrientation() *
         (kMillimetresToMetres * TrackingUtils::ToVector3(skeleton.GetJoint(type)));
}

}  // namespace

void RiggedAvatar::resetClassState() {
  hitTaken.clear();
}

// ---- operations

void RiggedAvatar::Act(const std::string& aimationName) {
  if (LockAction)
    return;
  if (ManAnimator != nullptr)
    ManAnimator->SetBool(aimationName, true);
  WorldMoover::AddSpeed();
}

void RiggedAvatar::Colibration() {
  SkeletsUpdate();
}

void RiggedAvatar::SetUnBoolOperation(const std::string& NameVar) {
  if (ManAnimator != nullptr)
    ManAnimator->SetBool(NameVar, !ManAnimator->GetBool(NameVar));
}

void RiggedAvatar::SetZeroFloatOperation(const std::string& NameVar) {
  if (ManAnimator != nullptr)
    ManAnimator->SetFloat(NameVar, 0.0f);
}

void RiggedAvatar::LockDislock(int _lock) {
  LockAction = _lock != 0;
}

void RiggedAvatar::SkeletsUpdate() {
  if (CurrentUserTracker::CurrentUser() == 0)
    return;
  const auto& skeleton = CurrentUserTracker::CurrentSkeleton();
  if (!skeleton)
    return;
  const glm::vec3 t = jointPositionMetres(*skeleton, bt::JointType::Torso);
  // The ride moves the player on, so the torso's height is taken above the player's feet (the
  // player object stands on the road), not above the start line: the arms ride along.
  BaseAvatar->setLocalPosition({0.0f, CalibrationInfo::FloorHeight() + t.y, 0.0f});
  JointsUpdateRotate(jointAvatar, *skeleton);
  JointsUpdateRotate(jointPers, *skeleton);
  JointsUpdateMove(jointPersMove, *skeleton);
}

void RiggedAvatar::JointsUpdateRotate(std::vector<JointGameObject>& joints,
                                      const bt::Skeleton& skeleton) {
  const glm::quat unpitch = math::inverse(CalibrationInfo::SensorOrientation());
  for (JointGameObject& joint : joints)
    if (joint.obj != nullptr)
      joint.obj->setRotation(unpitch *
                             TrackingUtils::ToQuaternionMirrored(skeleton.GetJoint(joint.typeObj)) *
                             joint.offset);
}

void RiggedAvatar::JointsUpdateMove(std::vector<JointGameObject>& joints,
                                    const bt::Skeleton& skeleton) const {
  const glm::vec3 floor{0.0f, CalibrationInfo::FloorHeight(), 0.0f};
  const Node* frame = BaseAvatar != nullptr ? BaseAvatar->parent() : nullptr;
  for (JointGameObject& joint : joints) {
    if (joint.obj == nullptr)
      continue;
    const glm::vec3 local = floor + jointPositionMetres(skeleton, joint.typeObj);
    joint.obj->setPosition(frame != nullptr ? frame->transformPoint(local) : local);
  }
}

void RiggedAvatar::GetFreePose() {
  const size_t count = std::min(jointPers.size(), FreePoseJoint.size());
  for (size_t i = 0; i < count; ++i)
    if (jointPers[i].obj != nullptr)
      jointPers[i].obj->setRotation(FreePoseJoint[i]);
}

// ---- the lean

float RiggedAvatar::LeanOfRoll(float k) {
  if (k < kHalfTurn)
    return -k * one_three;
  if (k > kHalfTurn)
    return (360.0f - k) * one_three;
  // Upside down says nothing about which way the player leans: no steering at all, rather than
  // full steering to one side picked by a rounding.
  return 0.0f;
}

float RiggedAvatar::FacingFactor(float yaw) {
  const float rising = yaw < kFacingTurn ? (yaw - kFacingStart) : (kFacingEnd - yaw);
  return math::clamp01(rising * one_nine);
}

float RiggedAvatar::FacingYaw(float headYaw, float rideYaw) {
  float yaw = std::fmod(headYaw - rideYaw, 360.0f);
  if (yaw < 0.0f)
    yaw += 360.0f;
  // A hair below zero wraps to a float that rounds to a whole turn: that is zero.
  return yaw >= 360.0f ? 0.0f : yaw;
}

float RiggedAvatar::HitDirection(const glm::vec3& contactNormal) {
  const float h = math::eulerAngles(math::lookRotation(contactNormal, math::kUp)).y;
  return h - kHalfTurn;
}

float RiggedAvatar::leanInput(float& facing) const {
  if (!ORBEKSittings::haveGyro()) {
    facing = 1.0f;
    return Input::acceleration().x * kTiltToRoll;
  }
  facing = FacingFactor(FacingYaw(math::eulerAngles(head->rotation()).y, rideYaw));
  if (ORBEKSittings::Sensor())
    return torso->localEulerAngles().x;
  return TrgetRotater == nullptr ? 0.0f : TrgetRotater->localEulerAngles().z;
}

void RiggedAvatar::steerByLean() {
  float facing = 1.0f;
  const float k = LeanOfRoll(leanInput(facing));
  RL_Torso_kRot = facing * k;
  moveAngles = math::lerp(moveAngles, RL_Torso_kRot, kLeanFollowPerSecond * Time::deltaTime());
  ManAnimator->SetFloat(kRightLeftTorsoParameter, moveAngles);
  WorldMoover::ToMower = LR_Torso_Tr * moveAngles;
}

// ---- hooks

void RiggedAvatar::onStart() {
  const bool sensor = ORBEKSittings::Sensor();
  if (sensor && SelectArea != nullptr)
    SelectArea->setActive(true);
  headDirectionTransform = nodeOf(CamPlatformManager::getRatatedHead());
  if (sensor) {
    Man::Action::ActionManager::Clear();
    Man::Action::ActionManager::SetActions(Actions);
    Man::Action::ActionManager::Go.subscribe(this, [this](const std::string& name) { Act(name); });
    neckRotationOffset = head->rotation();
    TPoseCalibration::Complate.subscribe(this, [this] { Colibration(); });
    // The models stand in their rest pose now: every bone's rest rotation is taken from it.
    for (auto* joints : {&jointAvatar, &jointPers})
      for (JointGameObject& joint : *joints)
        if (joint.obj != nullptr)
          joint.offset = joint.obj->rotation();
  } else {
    neckRotationOffset = PersHead->rotation();
    GetFreePose();
    TrgetRotater = ORBEKSittings::CardBoard() ? headDirectionTransform
                                              : nodeOf(CamPlatformManager::getRatatedHead());
  }
  Input::gyro().setEnabled(true);
}

// Only sensor mode subscribed; letting go of nothing is harmless, and the settings asset may
// already be gone when the scene is torn down.
void RiggedAvatar::onDestroy() {
  TPoseCalibration::Complate.unsubscribe(this);
  Man::Action::ActionManager::Go.unsubscribe(this);
}

void RiggedAvatar::turnHead() {
  if (PersHead == nullptr || headDirectionTransform == nullptr || headPivot == nullptr)
    return;
  head->setRotation(q0 * headDirectionTransform->localRotation() * BaseAvatar->rotation() *
                    neckRotationOffset);
  if (headTransform != nullptr)
    headTransform->setPosition(headPivot->position());
}

void RiggedAvatar::phoneActionTrigger() {
  const bool jerk = ORBEKSittings::CardBoard() && Input::gyro().userAcceleration().y >= kPhoneJerk;
  const bool dpad = ORBEKSittings::Oculus() && Input::getHeadsetButton(HeadsetButton::DpadRight);
  // An empty action table has nothing to play, however hard the phone is shaken.
  if ((jerk || dpad) && !Actions.empty())
    Act(Actions[static_cast<size_t>(Random::range(0, static_cast<int>(Actions.size())))]
            .animationClipName);
}

void RiggedAvatar::onFrame() {
  turnHead();
  PersHead->setLocalRotation(head->localRotation());
  if (ORBEKSittings::Sensor())
    SkeletsUpdate();
  else
    phoneActionTrigger();
  if (ManAnimator == nullptr)
    return;
  steerByLean();
}

void RiggedAvatar::onControllerHit(const ControllerHit& hit) {
  const std::string& tag = hit.object->tag();
  if (tag == kRightHandTag || tag == kLeftHandTag || tag == kPlayerTag)
    return;
  const float a = HitDirection(hit.normal);
  const float ang = std::fabs(a);
  int32_t k = 0;
  if (Fatal == ang) {
    if (tag != kDinamicObjectTag) {
      WorldMoover::Stop();
      if (ManAnimator != nullptr)
        ManAnimator->SetBool(kFatalParameter, true);
      HUDCntrol::FatalPlay();
      hitTaken.raise(HitKind::Fatal, *hit.object);
      return;
    }
    if (auto* crash = hit.object->getComponent<CrashObj>())
      crash->ContactBody();
    k = Midle.koefDamage;
  }
  if (Low == ang) {
    HUDCntrol::LeftRight_Damage(a > 0.0f);
    k = Low.koefDamage;
  }
  if (Midle == ang)
    k = Midle.koefDamage;
  if (ManAnimator != nullptr)
    ManAnimator->SetFloat(kWorldColliderParameter, a);
  WorldMoover::RemoveSpeed(k);
  hitTaken.raise(HitKind::Slowing, *hit.object);
}

void RiggedAvatar::reflect(TypeBuilder<RiggedAvatar>& t) {
  t.field("BaseAvatar", &RiggedAvatar::BaseAvatar).required();
  t.field("jointAvatar", &RiggedAvatar::jointAvatar);
  t.field("jointPers", &RiggedAvatar::jointPers);
  t.field("jointPersMove", &RiggedAvatar::jointPersMove);
  t.field("torso", &RiggedAvatar::torso);
  t.field("head", &RiggedAvatar::head).required();
  t.field("headTransform", &RiggedAvatar::headTransform);
  t.field("headPivot", &RiggedAvatar::headPivot);
  t.field("Actions", &RiggedAvatar::Actions);
  t.field("ManAnimator", &RiggedAvatar::ManAnimator);
  t.field("PersHead", &RiggedAvatar::PersHead).required();
  t.field("LR_Torso_Tr", &RiggedAvatar::LR_Torso_Tr);
  t.field("RL_Torso_kRot", &RiggedAvatar::RL_Torso_kRot);
  t.field("q0", &RiggedAvatar::q0);
  t.field("Low", &RiggedAvatar::Low);
  t.field("Midle", &RiggedAvatar::Midle);
  t.field("Fatal", &RiggedAvatar::Fatal);
  t.field("LockAction", &RiggedAvatar::LockAction);
  t.field("FreePoseJoint", &RiggedAvatar::FreePoseJoint);
  t.field("SelectArea", &RiggedAvatar::SelectArea);
  t.field("moveAngles", &RiggedAvatar::moveAngles);
  t.field("rideYaw", &RiggedAvatar::rideYaw);
  t.operation("Act", &RiggedAvatar::Act);
  t.operation("Colibration", &RiggedAvatar::Colibration);
  t.operation("SetUnBoolOperation", &RiggedAvatar::SetUnBoolOperation);
  t.operation("SetZeroFloatOperation", &RiggedAvatar::SetZeroFloatOperation);
  t.operation("LockDislock", &RiggedAvatar::LockDislock);
  t.operation("SkeletsUpdate", &RiggedAvatar::SkeletsUpdate);
  t.operation("GetFreePose", &RiggedAvatar::GetFreePose);
}

}  // namespace orbek
