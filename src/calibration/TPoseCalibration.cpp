#include "calibration/TPoseCalibration.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "platform/core/Log.h"
#include "platform/core/Maths.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/TypeBuilder.h"
#include "tracking/CurrentUserTracker.h"
#include "tracking/TrackingUtils.h"

namespace orbek {

struct TPoseCalibrationState {
  static void reset() {
    TPoseCalibration::onStart.clear();
    TPoseCalibration::onProgress.clear();
    TPoseCalibration::onFail.clear();
    TPoseCalibration::onSuccess.clear();
    TPoseCalibration::Complate.clear();
    TPoseCalibration::sensorOrientation = math::kIdentity;
  }
};

namespace {
using J = bt::JointType;

// A joint the tracker is less sure of than this is not trusted for the pose.
constexpr float kMinConfidence = 0.5f;

// Indices into the TPose joint list.
constexpr size_t kLeftShoulder = 2;
constexpr size_t kLeftElbow = 3;
constexpr size_t kLeftWrist = 4;
constexpr size_t kRightShoulderT = 5;
constexpr size_t kRightElbowT = 6;
constexpr size_t kRightWristT = 7;

// Indices into the RightHand90DegreesUTurn joint list.
constexpr size_t kUTurnTorso = 0;
constexpr size_t kUTurnNeck = 1;
constexpr size_t kUTurnShoulder = 2;
constexpr size_t kUTurnElbow = 3;
constexpr size_t kUTurnWrist = 4;

// The upper arm's right angle to the spine, and the forearm's to the upper arm.
constexpr float kRightAngle = 90.0f;

const std::vector<bt::JointType>& tPoseJoints() {
  static const std::vector<bt::JointType> joints{J::Head,       J::Torso,     J::LeftShoulder,
                                                 J::LeftElbow,  J::LeftWrist, J::RightShoulder,
                                                 J::RightElbow, J::RightWrist};
  return joints;
}

const std::vector<bt::JointType>& rightArmJoints() {
  static const std::vector<bt::JointType> joints{J::Torso, J::Neck, J::RightShoulder, J::RightElbow,
                                                 J::RightWrist};
  return joints;
}

// The current user's joint; an empty one (no confidence) if no skeleton is at hand.
const bt::Joint& currentJoint(bt::JointType type) {
  static const bt::Joint none;
  const auto& skeleton = CurrentUserTracker::CurrentSkeleton();
  return skeleton ? skeleton->GetJoint(type) : none;
}

glm::vec3 currentPosition(bt::JointType type) {
  return TrackingUtils::ToVector3(currentJoint(type));
}

// Both arms in one straight line through the shoulders: every segment from the right wrist
// to the left one points along the span within the tolerance.
bool isTPose(const std::vector<glm::vec3>& p, float maxAngle) {
  const glm::vec3 span = p[kLeftWrist] - p[kRightWristT];
  const glm::vec3 segments[] = {
      p[kLeftWrist] - p[kLeftElbow],         p[kLeftElbow] - p[kLeftShoulder],
      p[kLeftShoulder] - p[kRightShoulderT], p[kRightShoulderT] - p[kRightElbowT],
      p[kRightElbowT] - p[kRightWristT],
  };
  for (const glm::vec3& segment : segments)
    if (math::angle(span, segment) > maxAngle)
      return false;
  return true;
}

// The right upper arm out sideways at a right angle to the spine, the forearm at a right
// angle to it, and the upper arm not pointing at or away from the sensor.
bool isRightArm90(const std::vector<glm::vec3>& p, float maxAngle) {
  const glm::vec3 spine = p[kUTurnNeck] - p[kUTurnTorso];
  const glm::vec3 upper = p[kUTurnElbow] - p[kUTurnShoulder];
  const glm::vec3 fore = p[kUTurnWrist] - p[kUTurnElbow];
  if (std::fabs(math::angle(spine, upper) - kRightAngle) > maxAngle)
    return false;
  if (std::fabs(math::angle(upper, fore) - kRightAngle) > maxAngle)
    return false;
  return std::fabs(upper.z) / glm::length(upper) <= std::sin(maxAngle * math::kDeg2Rad);
}

// Pitch about X, in degrees, of a spine vector seen by the sensor.
float spinePitch(const glm::vec3& spine) {
  return std::atan2(spine.z, spine.y) * math::kRad2Deg;
}

std::string gravityLine(const glm::vec3& g, float angleX, float angleY) {
  char text[160];
  std::snprintf(text, sizeof text, "Gravity vector: (%.3f, %.3f, %.3f); AngleX: %ld; AngleY: %ld",
                static_cast<double>(g.x), static_cast<double>(g.y), static_cast<double>(g.z),
                std::lround(angleX), std::lround(angleY));
  return text;
}

}  // namespace

void TPoseCalibration::resetClassState() {
  TPoseCalibrationState::reset();
}

TPoseCalibration::TPoseCalibration() : checkedJoints(tPoseJoints()) {}

void TPoseCalibration::startHook() {
  checkedJoints = calibrationType == CalibrationType::TPose ? tPoseJoints() : rightArmJoints();
  object().markSurviveLoads();
  if (anotherInCharge()) {
    engine().destroy(object());
    return;
  }
  timer = 0.0f;
  cooldown = 0.0f;
  calibrationStarted = false;
  initPositions.assign(checkedJoints.size(), glm::vec3(0.0f));
  currentPositions.assign(checkedJoints.size(), glm::vec3(0.0f));
}

bool TPoseCalibration::anotherInCharge() const {
  // The oldest instance keeps the calibration; a later one (a scene loaded after it, or a
  // second one in the same scene) gives way, and two new ones never both leave.
  for (const TPoseCalibration* other : engine().findComponents<TPoseCalibration>())
    if (other != this && !other->destroyed() && other->creationSerial() < creationSerial())
      return true;
  return false;
}

void TPoseCalibration::onFrame() {
  const float realDelta = Time::unscaledDeltaTime();
  if (cooldown > 0.0f) {
    cooldown -= realDelta;
    return;
  }
  if (CurrentUserTracker::CurrentUser() == 0)
    return;
  if (!calibrationStarted) {
    StartCalibration();
    return;
  }
  if (timer > calibrationTime) {
    succeed();
    return;
  }
  ProcessCalibration();
  if (calibrationStarted) {
    onProgress.raise(timer / calibrationTime);
    timer += realDelta;
  } else {
    timer = 0.0f;
    onFail.raise();
  }
}

void TPoseCalibration::succeed() {
  calibrationStarted = false;
  timer = 0.0f;
  cooldown = calibrationTime;
  if (!onSuccess.empty())
    onSuccess.raise(GetHeadAngles());
  Complate.raise();
  HaveColebration = true;
}

void TPoseCalibration::StartCalibration() {
  if (initPositions.size() != checkedJoints.size())
    initPositions.resize(checkedJoints.size());
  for (size_t i = 0; i < checkedJoints.size(); ++i) {
    const bt::Joint& joint = currentJoint(checkedJoints[i]);
    if (joint.Confidence < kMinConfidence)
      return;
    initPositions[i] = TrackingUtils::ToVector3(joint);
  }
  const bool posed = calibrationType == CalibrationType::TPose
                         ? isTPose(initPositions, maxAngle)
                         : isRightArm90(initPositions, maxAngle);
  if (!posed)
    return;
  calibrationStarted = true;
  onStart.raise();
}

void TPoseCalibration::ProcessCalibration() {
  if (currentPositions.size() != checkedJoints.size())
    currentPositions.resize(checkedJoints.size());
  for (size_t i = 0; i < checkedJoints.size(); ++i) {
    const bt::Joint& joint = currentJoint(checkedJoints[i]);
    if (joint.Confidence < kMinConfidence) {
      calibrationStarted = false;
      return;
    }
    currentPositions[i] = TrackingUtils::ToVector3(joint);
  }
  for (size_t i = 0; i < checkedJoints.size(); ++i) {
    const glm::vec3 moved = currentPositions[i] - initPositions[i];
    if (glm::dot(moved, moved) > maxSqrDifference) {
      calibrationStarted = false;
      return;
    }
  }
}

glm::quat TPoseCalibration::GetHeadAngles() {
  const bool tPose = calibrationType == CalibrationType::TPose;
  const glm::vec3 d = tPose ? currentPositions[kLeftWrist] - currentPositions[kRightWristT]
                            : currentPositions[kUTurnShoulder] - currentPositions[kUTurnElbow];
  const float angleY = std::atan2(d.z, d.x) * -math::kRad2Deg;
  const glm::vec3 g = Input::gyro().gravity();
  const float angleX = std::atan2(g.z, -g.y) * -math::kRad2Deg;

  const glm::vec3 spine = currentPosition(J::Neck) - currentPosition(J::Torso);
  sensorOrientation = math::euler(spinePitch(spine), 0.0f, 0.0f);

  log::info(gravityLine(g, angleX, angleY));
  return math::euler(angleX, angleY, 0.0f);
}

// The scene picks the pose and its tolerances; the rest is the calibration's own state.
void TPoseCalibration::reflect(TypeBuilder<TPoseCalibration>& t) {
  t.field("calibrationType", &TPoseCalibration::calibrationType);
  t.field("calibrationTime", &TPoseCalibration::calibrationTime);
  t.field("maxAngle", &TPoseCalibration::maxAngle);
  t.field("maxSqrDifference", &TPoseCalibration::maxSqrDifference);
  t.operation("StartCalibration", &TPoseCalibration::StartCalibration);
}

}  // namespace orbek
