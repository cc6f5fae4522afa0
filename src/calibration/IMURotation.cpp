/*
 * Estimates the head's rotation from the phone's gyroscope, gravity and compass. Each frame
 * integrates the gyroscope, which is quick but drifts, then pulls the tilt back to gravity and, in
 * sensor mode, the heading towards the compass. Publish combines that estimate with a yaw-only
 * base rotation, which sensor mode also loads from and saves to the tracker's configuration. The
 * start sequence settles which instance is the shared one, enables the sensors and sets the first
 * estimate a frame later.
 */
#include "calibration/IMURotation.h"

#include <array>
#include <cmath>
#include <cstdio>

#include <glm/geometric.hpp>

#include "platform/app/Screen.h"
#include "platform/bodytracking/Tracker.h"
#include "platform/core/Base64.h"
#include "platform/core/Log.h"
#include "platform/core/Maths.h"
#include "platform/core/Time.h"
#include "platform/input/DeviceAxes.h"
#include "platform/input/Input.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/TypeBuilder.h"
#include "settings/ORBEKSittings.h"

namespace orbek {

// Forgets the shared pointer without destroying the component it points to; Instance() can find
// that component again.
struct IMURotationState {
  static void reset() { IMURotation::instance = nullptr; }
};

namespace {
constexpr const char* kObjectName = "IMURotation";
// Bytes of the stored base rotation: x, y, z and w as little-endian 32-bit floats.
constexpr size_t kStoredRotationBytes = 16;
// The heading reference when gravity and compass give no direction (before the first reading).
constexpr glm::vec3 kFallbackHeading{0.0f, 0.0f, 1.0f};
// A stored quaternion shorter than this cannot be a rotation.
constexpr float kMinRotationLength = 1e-3f;

// Drops pitch and roll, so a base rotation can turn the heading but never tilt the horizon that
// gravity sets.
glm::quat yawOnly(const glm::quat& q) {
  return math::euler(0.0f, math::eulerAngles(q).y, 0.0f);
}

// For log lines only: one decimal is too coarse to restore a rotation from.
std::string formatRotation(const glm::quat& q) {
  std::array<char, 96> text{};
  std::snprintf(text.data(), text.size(), "(%.1f, %.1f, %.1f, %.1f)", static_cast<double>(q.x),
                static_cast<double>(q.y), static_cast<double>(q.z), static_cast<double>(q.w));
  return text.data();
}

}  // namespace

void IMURotation::resetClassState() {
  IMURotationState::reset();
}

void IMURotation::reflect(TypeBuilder<IMURotation>& t) {
  t.field("slerpVectorsCoeff", &IMURotation::slerpVectorsCoeff);
  t.field("slerpRotationsCoeff", &IMURotation::slerpRotationsCoeff);
  t.field("magneticCorrection", &IMURotation::magneticCorrection);
  t.field("magneticCorrectionMinAngleOn", &IMURotation::magneticCorrectionMinAngleOn);
  t.field("magneticCorretcionMaxAngleOff", &IMURotation::magneticCorretcionMaxAngleOff);
  t.field("magneticCorrectionMinAngularVelocity",
          &IMURotation::magneticCorrectionMinAngularVelocity);
}

// Looks for an existing component before creating one, and repeats the search when the remembered
// one has been destroyed. The survive mark is applied on every call, so it also covers an instance
// that registered itself in StartSequence.
IMURotation& IMURotation::Instance() {
  if (instance == nullptr || instance->destroyed()) {
    Engine& engine = Engine::get();
    IMURotation* found = engine.findComponent<IMURotation>();
    if (found == nullptr)
      found = engine.createObject(kObjectName).addComponent<IMURotation>();
    instance = found;
  }
  instance->object().markSurviveLoads();
  return *instance;
}

bool IMURotation::SensorMode() {
  // A scene without the settings asset has no tracked player: the phone alone.
  return ORBEKSittings::localTS() != nullptr && ORBEKSittings::Sensor();
}

// ---- Hooks ----------------------------------------------------------------------------------

void IMURotation::onStart() {
  startSequence(StartSequence());
}

void IMURotation::onFrame() {
  Rotate();
}

void IMURotation::onDestroy() {
  // A duplicate being removed must not clear the pointer to the instance that stays.
  if (instance == this)
    instance = nullptr;
}

Sequence IMURotation::StartSequence() {
  if (instance == nullptr || instance->destroyed()) {
    instance = this;
  } else if (instance != this) {
    // A duplicate leaves before it touches the sensors or the stored rotation, and removes itself
    // only at the end of the frame.
    co_await WaitEndOfFrame{};
    engine().destroy(*this);
    co_return;
  }
  Screen::setSleepTimeout(Screen::kNeverSleep);
  Input::compass().setEnabled(true);
  Input::gyro().setEnabled(true);
  // The sensors were enabled just above; InitRotation takes its vectors from them directly, so it
  // waits until the next frame.
  co_await WaitFrame{};
  LoadBaseRotation();
  InitRotation();
}

// ---- Estimate -------------------------------------------------------------------------------

void IMURotation::ReadSensors() {
  magneticHeading = DeviceAxes::headFromCompassRaw(Input::compass().rawVector());
  gyroGravity = DeviceAxes::headFromDevice(Input::gyro().gravity());
}

void IMURotation::InitRotation() {
  ReadSensors();
  // The smoothed vectors start at the first readings; otherwise smoothing would begin from stale
  // values and drag the heading for a while.
  smoothedMagneticHeading = magneticHeading;
  smoothedGravity = gyroGravity;
  crossProd = math::normalize(glm::cross(magneticHeading, gyroGravity));
  rotation = math::inverse(math::lookRotation(crossProd, -gyroGravity));
  // Cancels the heading the phone happened to have at the start: if the first yaw is 90 degrees,
  // this turns by -90. Publish applies it only outside sensor mode.
  offsetComp = math::inverse(yawOnly(rotation));
}

// The order matters: Level corrects the tilt error of the gyroscope step just made, CorrectHeading
// needs the crossProd that SmoothVectors computed, and Publish must see the finished estimate.
// Unscaled time keeps the head turning at its real speed when game time is slowed or paused.
void IMURotation::Rotate() {
  const float dt = Time::unscaledDeltaTime();
  ReadSensors();
  SmoothVectors(dt);
  IntegrateGyroscope(dt);
  Level(dt);
  if (SensorMode() && magneticCorrection)
    CorrectHeading(dt);
  Publish();
}

void IMURotation::SmoothVectors(float dt) {
  // The share grows with frame time: a coefficient of 5 and a 0.02 s frame move the vectors 0.1 of
  // the way to the new reading.
  const float t = slerpVectorsCoeff * dt;
  smoothedMagneticHeading = math::slerp(smoothedMagneticHeading, magneticHeading, t);
  smoothedGravity = math::slerp(smoothedGravity, gyroGravity, t);
  crossProd = math::normalize(glm::cross(smoothedGravity, smoothedMagneticHeading));
  // The cross product vanishes when a vector is zero or the two are parallel, and lookRotation
  // would then have no forward direction.
  if (crossProd == glm::vec3(0.0f))
    crossProd = kFallbackHeading;
}

void IMURotation::IntegrateGyroscope(float dt) {
  const glm::vec3 degreesPerSecond =
      DeviceAxes::headRateFromDevice(Input::gyro().rotationRateUnbiased()) * math::kRad2Deg;
  // Multiplied on the right because the rates are measured about the head's own axes. At 90
  // degrees per second, a 0.02 s frame adds 1.8 degrees.
  rotation = rotation * math::euler(degreesPerSecond * dt);
}

// Turns the estimate until this frame's gravity, seen through it, points straight down.
void IMURotation::Level(float dt) {
  const glm::vec3 v = math::rotate(rotation, gyroGravity);
  // Gravity seen as (0, -1, 0) gives zero angles and no change. Seen as (0, -0.7, 0.7) it gives
  // atan2(0.7, 0.7) = 45 degrees of pitch, which swings it back to straight down. The yaw term is
  // zero since gravity says nothing about heading.
  const glm::quat level = math::euler(std::atan2(v.z, -v.y) * math::kRad2Deg, 0.0f,
                                      std::atan2(-v.x, -v.y) * math::kRad2Deg) *
                          rotation;
  // Only a share of the correction is taken per frame, so a jolt that disturbs the gravity reading
  // does not jerk the view.
  rotation = math::slerp(rotation, level, slerpRotationsCoeff * dt);
}

// Pulls the heading towards the compass, with hysteresis, and only while the head turns fast
// enough for the pull to go unnoticed.
void IMURotation::CorrectHeading(float dt) {
  const glm::quat target = math::inverse(math::lookRotation(crossProd, -gyroGravity));
  const float error = math::angle(rotation, target);
  // An error between the two thresholds leaves correctionOn as it was, so the pull does not
  // flicker on and off around a single limit.
  if (error > magneticCorrectionMinAngleOn)
    correctionOn = true;
  if (error < magneticCorretcionMaxAngleOff)
    correctionOn = false;
  gyroRateUnbiased = Input::gyro().rotationRateUnbiased();
  // The gyroscope reports radians per second while the threshold field is in degrees per second,
  // hence the conversion.
  if (correctionOn &&
      glm::length(gyroRateUnbiased) > magneticCorrectionMinAngularVelocity * math::kDeg2Rad)
    rotation = math::slerp(rotation, target, dt * slerpRotationsCoeff);
}

void IMURotation::Publish() {
  if (SensorMode())
    finalRotation = baseRotation * rotation;
  else
    finalRotation = (offsetComp * baseRotation) * rotation;
}

// ---- Stored base rotation -------------------------------------------------------------------

void IMURotation::SetBaseRotation(const glm::quat& additionalRotation) {
  // Solves base * rotation = wanted for the heading: with a wanted yaw of 90 degrees and an
  // estimate at 30, the base becomes 60, and Publish in sensor mode gives 60 + 30 = 90.
  baseRotation = yawOnly(additionalRotation * math::inverse(rotation));
  SaveBaseRotation();
}

void IMURotation::LoadBaseRotation() {
  if (!SensorMode()) {
    log::info("Not a sensor box");
    return;
  }
  log::info("Loading baseRotation (tracking.Tracker.GetConfigValue(ROOM_BASE_ROTATION))");
  const std::string text = bt::Tracker::GetConfigValue(ROOM_BASE_ROTATION);
  log::info("Config value: " + text);
  // An empty value means nothing is stored; like a value that fails to decode, it leaves
  // baseRotation unchanged.
  if (text.empty())
    return;
  glm::quat stored;
  if (!DecodeBaseRotation(text, stored))
    return;
  // Reduced to yaw again on loading, so a stored value that contains tilt cannot slant the view.
  baseRotation = yawOnly(stored);
  log::info("baseRotation: " + formatRotation(baseRotation));
}

// Writes decoded only on success; every rejected text is logged and returns false.
bool IMURotation::DecodeBaseRotation(const std::string& text, glm::quat& decoded) const {
  const Base64Result<std::vector<uint8_t>> bytes = Base64::decode(text);
  if (!bytes.ok()) {
    log::error("Stored baseRotation ignored: not base64 (" + bytes.error->reason +
               " at character " + std::to_string(bytes.error->position) + ")");
    return false;
  }
  // Exactly 16 bytes make four floats, so this check must precede the indexing up to xyzw[3]
  // below.
  if (bytes.value.size() != kStoredRotationBytes) {
    log::error("Stored baseRotation ignored: " + std::to_string(bytes.value.size()) +
               " bytes instead of " + std::to_string(kStoredRotationBytes));
    return false;
  }
  const std::vector<float> xyzw = Base64::decodeFloats(text).value;
  // The quaternion constructor takes w first, while the stored order has w last.
  const glm::quat q{xyzw[3], xyzw[0], xyzw[1], xyzw[2]};
  const float length = glm::length(q);
  // The finite test catches NaN and infinity, which the length comparison alone would let through.
  if (!std::isfinite(length) || length < kMinRotationLength) {
    log::error("Stored baseRotation ignored: not a rotation");
    return false;
  }
  // Scaled to unit length: a stored (0, 0, 0, 2) has length 2 and becomes the identity.
  decoded = q / length;
  return true;
}

void IMURotation::SaveBaseRotation() {
  if (!SensorMode()) {
    log::info("Not a sensor box");
    return;
  }
  log::info("Saving baseRotation (tracking.Tracker.SetConfigValue(ROOM_BASE_ROTATION, val))");
  // Must keep the x, y, z, w order that DecodeBaseRotation reads back.
  const std::array<float, 4> xyzw{baseRotation.x, baseRotation.y, baseRotation.z, baseRotation.w};
  bt::Tracker::SetConfigValue(ROOM_BASE_ROTATION, Base64::encodeFloats(xyzw));
}

}  // namespace orbek
