#include "platform/bodytracking/SimulatedPerson.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/core/Maths.h"

namespace orbek::bt {
namespace {

using J = JointType;

// One bone of the body: where the joint sits relative to its parent in the parent's frame,
// for a person of SimulatedPerson::kDefaultHeight in the rest pose (T-pose facing the
// sensor: +x is the person's left, +y up, +z the person's back). Hips hang from the waist's
// position but not from its bend: the legs stay upright when the upper body leans.
struct BoneDef {
  J type;
  J parent;
  glm::vec3 offset;
  bool unbentParent = false;
};

constexpr float kWaistHeight = 1.00f;

// Parents come before their children.
constexpr BoneDef kBones[] = {
    {J::Torso, J::Waist, {0.0f, 0.20f, 0.0f}},
    {J::Neck, J::Torso, {0.0f, 0.27f, 0.0f}},
    {J::Head, J::Neck, {0.0f, 0.16f, 0.0f}},
    {J::LeftCollar, J::Neck, {0.05f, -0.04f, 0.0f}},
    {J::LeftShoulder, J::LeftCollar, {0.13f, 0.0f, 0.0f}},
    {J::LeftElbow, J::LeftShoulder, {0.30f, 0.0f, 0.0f}},
    {J::LeftWrist, J::LeftElbow, {0.25f, 0.0f, 0.0f}},
    {J::LeftHand, J::LeftWrist, {0.08f, 0.0f, 0.0f}},
    {J::LeftFingertip, J::LeftHand, {0.10f, 0.0f, 0.0f}},
    {J::RightCollar, J::Neck, {-0.05f, -0.04f, 0.0f}},
    {J::RightShoulder, J::RightCollar, {-0.13f, 0.0f, 0.0f}},
    {J::RightElbow, J::RightShoulder, {-0.30f, 0.0f, 0.0f}},
    {J::RightWrist, J::RightElbow, {-0.25f, 0.0f, 0.0f}},
    {J::RightHand, J::RightWrist, {-0.08f, 0.0f, 0.0f}},
    {J::RightFingertip, J::RightHand, {-0.10f, 0.0f, 0.0f}},
    {J::LeftHip, J::Waist, {0.09f, -0.07f, 0.0f}, true},
    {J::LeftKnee, J::LeftHip, {0.0f, -0.43f, 0.0f}},
    {J::LeftAnkle, J::LeftKnee, {0.0f, -0.43f, 0.0f}},
    {J::LeftFoot, J::LeftAnkle, {0.0f, -0.05f, -0.12f}},
    {J::RightHip, J::Waist, {-0.09f, -0.07f, 0.0f}, true},
    {J::RightKnee, J::RightHip, {0.0f, -0.43f, 0.0f}},
    {J::RightAnkle, J::RightKnee, {0.0f, -0.43f, 0.0f}},
    {J::RightFoot, J::RightAnkle, {0.0f, -0.05f, -0.12f}},
};

// Arms hang a little away from the body.
constexpr float kHangingArmDegrees = 85.0f;

constexpr glm::vec3 kBodyForward{0.0f, 0.0f, -1.0f};

// The natural T-pose: how far the arms hang below level and swing forward at the shoulder,
// how much the elbows bend (the forearms fold forward) and the hands drop at the wrist.
constexpr float kNaturalArmDropDegrees = 8.0f;
constexpr float kNaturalArmForwardDegrees = 10.0f;
constexpr float kNaturalElbowBendDegrees = 12.0f;
constexpr float kNaturalWristDropDegrees = 20.0f;
// Its sway about the waist: side to side and, slower and smaller, forwards and back.
constexpr float kSideSwayDegrees = 1.0f;
constexpr double kSideSwayHz = 0.4;
constexpr float kFrontSwayDegrees = 0.5f;
constexpr double kFrontSwayHz = 0.25;

size_t slot(J type) {
  return static_cast<size_t>(type);
}

struct ArmJoints {
  J collar, shoulder, elbow, wrist;
  // The arm's rest direction (sideways, out from the body).
  glm::vec3 rest;
};

ArmJoints armOf(SimHand hand) {
  if (hand == SimHand::Left)
    return {J::LeftCollar, J::LeftShoulder, J::LeftElbow, J::LeftWrist, math::kRight};
  return {J::RightCollar, J::RightShoulder, J::RightElbow, J::RightWrist, -math::kRight};
}

// The shoulder's local turn that points the straight arm along `roomDirection`.
glm::quat pointArm(const ArmJoints& arm, const glm::quat& collar, const glm::vec3& roomDirection) {
  return math::fromToRotation(arm.rest, glm::inverse(collar) * roomDirection);
}

// Sweep paths in the body frame: from one side of the front to the other.
void sweepPath(SimSweep direction, glm::vec3& from, glm::vec3& to) {
  const float d = std::numbers::sqrt2_v<float> * 0.5f;
  switch (direction) {
    case SimSweep::Left:
      from = {-d, 0.0f, -d};
      to = {d, 0.0f, -d};
      break;
    case SimSweep::Right:
      from = {d, 0.0f, -d};
      to = {-d, 0.0f, -d};
      break;
    case SimSweep::Up:
      from = {0.0f, -d, -d};
      to = {0.0f, d, -d};
      break;
    case SimSweep::Down:
      from = {0.0f, d, -d};
      to = {0.0f, -d, -d};
      break;
  }
}

GestureType swipeGesture(SimSweep direction) {
  switch (direction) {
    case SimSweep::Left:
      return GestureType::GestureSwipeLeft;
    case SimSweep::Right:
      return GestureType::GestureSwipeRight;
    case SimSweep::Up:
      return GestureType::GestureSwipeUp;
    case SimSweep::Down:
      break;
  }
  return GestureType::GestureSwipeDown;
}

// Turns about the vertical swing the left arm (+x) forwards (-z); the right arm mirrors it.
// Turns about the body's depth axis lower the left arm; the right arm mirrors it too.
void poseNaturalArms(std::array<glm::quat, 25>& local) {
  for (const float side : {1.0f, -1.0f}) {
    const bool left = side > 0.0f;
    const glm::quat drop = math::angleAxis(-side * kNaturalArmDropDegrees, math::kForward);
    const glm::quat forward = math::angleAxis(side * kNaturalArmForwardDegrees, math::kUp);
    local[slot(left ? J::LeftShoulder : J::RightShoulder)] = forward * drop;
    local[slot(left ? J::LeftElbow : J::RightElbow)] =
        math::angleAxis(side * kNaturalElbowBendDegrees, math::kUp);
    local[slot(left ? J::LeftWrist : J::RightWrist)] =
        math::angleAxis(-side * kNaturalWristDropDegrees, math::kForward);
  }
}

}  // namespace

SimulatedPerson::SimulatedPerson(glm::vec2 floorPosition, float height)
    : home_(floorPosition), position_(floorPosition), height_(height) {}

void SimulatedPerson::setPose(SimPose pose) {
  pose_ = pose;
  aim_.reset();
}

void SimulatedPerson::aimRightArm(const glm::vec3& direction) {
  const glm::vec3 unit = math::normalize(direction);
  if (unit == glm::vec3(0.0f))
    aim_.reset();
  else
    aim_ = unit;
}

void SimulatedPerson::setFloorPosition(glm::vec2 floorPosition) {
  home_ = floorPosition;
  position_ = floorPosition;
  walkTargetX_.reset();
}

void SimulatedPerson::punch(SimHand hand) {
  arms_[static_cast<size_t>(hand)] = ArmMotion{ArmMotion::Kind::Punch, SimSweep::Left, {}};
}

void SimulatedPerson::sweep(SimHand hand, SimSweep direction) {
  arms_[static_cast<size_t>(hand)] = ArmMotion{ArmMotion::Kind::Sweep, direction, {}};
}

void SimulatedPerson::stepOut() {
  walkTargetX_ = home_.x + kStepOutDistance;
}

void SimulatedPerson::stepIn() {
  walkTargetX_ = home_.x;
}

bool SimulatedPerson::busy() const {
  return walkTargetX_.has_value() || arms_[0].has_value() || arms_[1].has_value();
}

void SimulatedPerson::walk(double t) {
  if (!walkTargetX_ || !lastEvaluation_)
    return;
  const float step = kWalkSpeed * static_cast<float>(std::max(0.0, t - *lastEvaluation_));
  const float gap = *walkTargetX_ - position_.x;
  if (std::fabs(gap) <= step) {
    position_.x = *walkTargetX_;
    walkTargetX_.reset();
  } else {
    position_.x += gap > 0.0f ? step : -step;
  }
}

void SimulatedPerson::poseArms(std::array<glm::quat, 25>& local) const {
  const glm::quat leftDown = math::angleAxis(-kHangingArmDegrees, math::kForward);
  const glm::quat rightDown = math::angleAxis(kHangingArmDegrees, math::kForward);
  switch (pose_) {
    case SimPose::Standing:
      local[slot(J::LeftShoulder)] = leftDown;
      local[slot(J::RightShoulder)] = rightDown;
      break;
    case SimPose::TPose:
      break;
    case SimPose::NaturalTPose:
      poseNaturalArms(local);
      break;
    case SimPose::RightArm90:
      local[slot(J::LeftShoulder)] = leftDown;
      // The forearm turns from pointing out (-x) to pointing up (+y).
      local[slot(J::RightElbow)] = math::angleAxis(-90.0f, math::kForward);
      break;
  }
}

glm::quat SimulatedPerson::sway(double t) const {
  if (pose_ != SimPose::NaturalTPose)
    return math::kIdentity;
  const double turn = 2.0 * std::numbers::pi * t;
  const auto side = static_cast<float>(kSideSwayDegrees * std::sin(kSideSwayHz * turn));
  const auto front = static_cast<float>(kFrontSwayDegrees * std::sin(kFrontSwayHz * turn));
  return math::angleAxis(side, math::kForward) * math::angleAxis(front, math::kRight);
}

void SimulatedPerson::applyMotion(SimHand hand, ArmMotion& motion, double t,
                                  const glm::quat& collar, std::array<glm::quat, 25>& local,
                                  std::vector<GestureType>& gestures, bool& finished) const {
  if (!motion.start)
    motion.start = t;
  const ArmJoints arm = armOf(hand);
  const glm::quat facing = math::angleAxis(yaw_, math::kUp);
  const double elapsed = t - *motion.start;
  if (motion.kind == ArmMotion::Kind::Punch) {
    const double s = std::min(1.0, elapsed / kPunchSeconds);
    const auto reach = static_cast<float>(std::sin(std::numbers::pi * s));
    const glm::quat out = pointArm(arm, collar, facing * kBodyForward);
    local[slot(arm.shoulder)] = math::slerp(local[slot(arm.shoulder)], out, reach);
    local[slot(arm.elbow)] = math::slerp(local[slot(arm.elbow)], math::kIdentity, reach);
    local[slot(arm.wrist)] = math::slerp(local[slot(arm.wrist)], math::kIdentity, reach);
    // The push is recognised once, when the arm is fully out (also if that moment fell
    // between two evaluations).
    const double previous = lastEvaluation_ ? *lastEvaluation_ - *motion.start : -1.0;
    const double peak = 0.5 * kPunchSeconds;
    if (elapsed >= peak && previous < peak)
      gestures.push_back(GestureType::GesturePush);
    finished = s >= 1.0;
    return;
  }
  glm::vec3 from, to;
  sweepPath(motion.direction, from, to);
  const auto s = static_cast<float>(std::min(1.0, elapsed / kSweepSeconds));
  local[slot(arm.shoulder)] = pointArm(arm, collar, facing * math::slerp(from, to, s));
  local[slot(arm.elbow)] = math::kIdentity;
  local[slot(arm.wrist)] = math::kIdentity;
  if (s >= 1.0f) {
    gestures.push_back(swipeGesture(motion.direction));
    finished = true;
  }
}

void SimulatedPerson::evaluate(double t, Body& body, std::vector<GestureType>& gestures) {
  walk(t);
  const float scale = height_ / kDefaultHeight;
  const glm::quat facing = math::angleAxis(yaw_, math::kUp);

  std::array<glm::quat, 25> local;
  local.fill(math::kIdentity);
  poseArms(local);

  body.position[0] = glm::vec3(0.0f);
  body.rotation[0] = math::kIdentity;
  body.position[slot(J::Waist)] = glm::vec3(position_.x, 0.0f, position_.y) +
                                  facing * glm::vec3(0.0f, kWaistHeight * scale, 0.0f);
  body.rotation[slot(J::Waist)] = facing * math::angleAxis(lean_, math::kForward) * sway(t);

  for (const BoneDef& bone : kBones) {
    // Arms are decided once their collar's turn is known: aiming and motions point them in
    // room directions.
    if (bone.type == J::LeftShoulder || bone.type == J::RightShoulder) {
      const SimHand hand = bone.type == J::LeftShoulder ? SimHand::Left : SimHand::Right;
      const glm::quat& collar = body.rotation[slot(bone.parent)];
      if (hand == SimHand::Right && aim_) {
        local[slot(J::RightShoulder)] = pointArm(armOf(hand), collar, *aim_);
        local[slot(J::RightElbow)] = math::kIdentity;
        local[slot(J::RightWrist)] = math::kIdentity;
      }
      auto& motion = arms_[static_cast<size_t>(hand)];
      if (motion) {
        bool finished = false;
        applyMotion(hand, *motion, t, collar, local, gestures, finished);
        if (finished)
          motion.reset();
      }
    }
    const glm::quat parentFrame = bone.unbentParent ? facing : body.rotation[slot(bone.parent)];
    body.position[slot(bone.type)] =
        body.position[slot(bone.parent)] + parentFrame * (bone.offset * scale);
    body.rotation[slot(bone.type)] = glm::normalize(parentFrame * local[slot(bone.type)]);
  }
  lastEvaluation_ = t;
}

}  // namespace orbek::bt
