// glm::rotation (shortest turn between two directions) lives in glm's experimental extensions.
#define GLM_ENABLE_EXPERIMENTAL

#include "platform/core/Maths.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtx/quaternion.hpp>
#include <glm/mat3x3.hpp>

namespace orbek::math {
namespace {

// Vectors this short have no usable direction.
constexpr float kMinLength = 1e-5f;
// Below this the product of the squared lengths counts as zero in the vector angle.
constexpr double kMinAngleDenominator = 1e-15;
// Rotations whose dot exceeds this are the same rotation.
constexpr float kSameRotationDot = 0.999999f;
// cos(pitch) below this is a gimbal pole (within about 0.006 degrees of straight up or down).
constexpr double kPoleCosine = 1e-4;

double wrapDegrees360(double degrees) {
  double wrapped = std::fmod(degrees, 360.0);
  if (wrapped < 0.0)
    wrapped += 360.0;
  // -0 and values that round up to 360 both read as 0.
  if (wrapped == 0.0 || static_cast<float>(wrapped) >= 360.0f)
    return 0.0;
  return wrapped;
}

// Any unit vector perpendicular to the unit vector `direction`.
glm::vec3 perpendicularTo(const glm::vec3& direction) {
  glm::vec3 axis = glm::cross(direction, kUp);
  if (glm::length(axis) < 0.1f)
    axis = glm::cross(direction, kRight);
  return glm::normalize(axis);
}

}  // namespace

// ---- Scalars ----

float clamp(float value, float min, float max) {
  if (value < min)
    return min;
  if (value > max)
    return max;
  return value;
}

int clamp(int value, int min, int max) {
  if (value < min)
    return min;
  if (value > max)
    return max;
  return value;
}

float clamp01(float value) {
  return clamp(value, 0.0f, 1.0f);
}

float lerp(float a, float b, float t) {
  return lerpUnclamped(a, b, clamp01(t));
}

float lerpUnclamped(float a, float b, float t) {
  return a + (b - a) * t;
}

float inverseLerp(float a, float b, float value) {
  if (a == b)
    return 0.0f;
  return clamp01((value - a) / (b - a));
}

float moveTowards(float current, float target, float maxDelta) {
  if (std::fabs(target - current) <= maxDelta)
    return target;
  return current + std::copysign(maxDelta, target - current);
}

float repeat(float t, float length) {
  return clamp(t - std::floor(t / length) * length, 0.0f, length);
}

float deltaAngle(float current, float target) {
  float delta = repeat(target - current, 360.0f);
  if (delta > 180.0f)
    delta -= 360.0f;
  return delta;
}

bool approximately(float a, float b) {
  const float tolerance = std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1e-6f);
  return std::fabs(b - a) < tolerance;
}

// ---- Vectors ----

glm::vec2 lerp(const glm::vec2& a, const glm::vec2& b, float t) {
  return lerpUnclamped(a, b, clamp01(t));
}

glm::vec2 lerpUnclamped(const glm::vec2& a, const glm::vec2& b, float t) {
  return a + (b - a) * t;
}

glm::vec3 lerp(const glm::vec3& a, const glm::vec3& b, float t) {
  return lerpUnclamped(a, b, clamp01(t));
}

glm::vec3 lerpUnclamped(const glm::vec3& a, const glm::vec3& b, float t) {
  return a + (b - a) * t;
}

glm::vec3 normalize(const glm::vec3& v) {
  const float length = glm::length(v);
  if (length <= kMinLength)
    return glm::vec3(0.0f);
  return v / length;
}

float distance(const glm::vec3& a, const glm::vec3& b) {
  return glm::length(b - a);
}

float angle(const glm::vec3& from, const glm::vec3& to) {
  // In double so that a pose test at exactly its tolerance angle is not decided by float
  // rounding of the cosine.
  const glm::dvec3 a(from), b(to);
  const double denominator = std::sqrt(glm::dot(a, a) * glm::dot(b, b));
  if (denominator < kMinAngleDenominator)
    return 0.0f;
  const double cosine = std::clamp(glm::dot(a, b) / denominator, -1.0, 1.0);
  return static_cast<float>(std::acos(cosine) * (180.0 / glm::pi<double>()));
}

float signedAngle(const glm::vec3& from, const glm::vec3& to, const glm::vec3& axis) {
  const float unsignedAngle = angle(from, to);
  return glm::dot(axis, glm::cross(from, to)) < 0.0f ? -unsignedAngle : unsignedAngle;
}

glm::vec3 moveTowards(const glm::vec3& current, const glm::vec3& target, float maxDistance) {
  const glm::vec3 toTarget = target - current;
  const float squaredDistance = glm::dot(toTarget, toTarget);
  if (squaredDistance == 0.0f ||
      (maxDistance >= 0.0f && squaredDistance <= maxDistance * maxDistance))
    return target;
  return current + toTarget / std::sqrt(squaredDistance) * maxDistance;
}

glm::vec3 projectOnPlane(const glm::vec3& v, const glm::vec3& planeNormal) {
  const float squaredLength = glm::dot(planeNormal, planeNormal);
  if (squaredLength < 1e-30f)
    return v;
  return v - planeNormal * (glm::dot(v, planeNormal) / squaredLength);
}

glm::vec3 slerp(const glm::vec3& a, const glm::vec3& b, float t) {
  t = clamp01(t);
  // The ends exactly, so a blend that reaches its goal holds it without rounding drift.
  if (t <= 0.0f)
    return a;
  if (t >= 1.0f)
    return b;
  const float lengthA = glm::length(a);
  const float lengthB = glm::length(b);
  if (lengthA <= kMinLength || lengthB <= kMinLength)
    return lerpUnclamped(a, b, t);

  const glm::vec3 fromDirection = a / lengthA;
  const glm::vec3 toDirection = b / lengthB;
  const float length = lerpUnclamped(lengthA, lengthB, t);
  glm::vec3 axis = glm::cross(fromDirection, toDirection);
  const float sine = glm::length(axis);
  const float cosine = glm::dot(fromDirection, toDirection);
  if (sine < 1e-7f) {
    if (cosine > 0.0f)
      return fromDirection * length;        // same direction: only the length moves
    axis = perpendicularTo(fromDirection);  // opposite: any half-turn plane will do
  } else {
    axis /= sine;
  }
  // atan2 keeps small angles precise where acos of a cosine near 1 would not.
  const float fullTurn = std::atan2(sine, cosine);
  return glm::angleAxis(fullTurn * t, axis) * fromDirection * length;
}

bool approximately(const glm::vec3& a, const glm::vec3& b) {
  const glm::vec3 d = a - b;
  return glm::dot(d, d) < 1e-10f;
}

// ---- Rotations ----

glm::quat euler(const glm::vec3& degrees) {
  return euler(degrees.x, degrees.y, degrees.z);
}

glm::quat euler(float x, float y, float z) {
  const glm::quat aboutX = glm::angleAxis(x * kDeg2Rad, kRight);
  const glm::quat aboutY = glm::angleAxis(y * kDeg2Rad, kUp);
  const glm::quat aboutZ = glm::angleAxis(z * kDeg2Rad, kForward);
  return aboutY * aboutX * aboutZ;
}

glm::vec3 eulerAngles(const glm::quat& q) {
  // Entries of the rotation matrix M = Ry * Rx * Rz, read in double:
  //   M[1][2] = -sin x,  M[0][2] = sin y cos x,  M[2][2] = cos y cos x,
  //   M[1][0] = cos x sin z,  M[1][1] = cos x cos z.
  const double x = q.x, y = q.y, z = q.z, w = q.w;
  const double norm = x * x + y * y + z * z + w * w;
  if (norm == 0.0)
    return glm::vec3(0.0f);
  const double s = 2.0 / norm;  // tolerates a quaternion that drifted off unit length
  const double m00 = 1.0 - s * (y * y + z * z);
  const double m01 = s * (x * y - w * z);
  const double m02 = s * (x * z + w * y);
  const double m10 = s * (x * y + w * z);
  const double m11 = 1.0 - s * (x * x + z * z);
  const double m12 = s * (y * z - w * x);
  const double m22 = 1.0 - s * (x * x + y * y);

  const double sinPitch = -m12;
  const double cosPitch = std::hypot(m10, m11);
  double pitch, yaw, roll;
  if (cosPitch < kPoleCosine) {
    // Looking straight down (x = 90) the matrix holds only y - z, straight up only y + z.
    pitch = sinPitch > 0.0 ? 90.0 : -90.0;
    roll = 0.0;
    yaw = glm::degrees(sinPitch > 0.0 ? std::atan2(m01, m00) : std::atan2(-m01, m00));
  } else {
    pitch = glm::degrees(std::atan2(sinPitch, cosPitch));
    yaw = glm::degrees(std::atan2(m02, m22));
    roll = glm::degrees(std::atan2(m10, m11));
  }
  return {static_cast<float>(wrapDegrees360(pitch)), static_cast<float>(wrapDegrees360(yaw)),
          static_cast<float>(wrapDegrees360(roll))};
}

glm::quat angleAxis(float degrees, const glm::vec3& axis) {
  const glm::vec3 unitAxis = normalize(axis);
  if (unitAxis == glm::vec3(0.0f))
    return kIdentity;
  return glm::angleAxis(degrees * kDeg2Rad, unitAxis);
}

glm::quat lookRotation(const glm::vec3& forward, const glm::vec3& up) {
  const glm::vec3 zAxis = normalize(forward);
  if (zAxis == glm::vec3(0.0f))
    return kIdentity;
  const glm::vec3 xAxis = normalize(glm::cross(normalize(up), zAxis));
  if (xAxis == glm::vec3(0.0f))
    return fromToRotation(kForward, zAxis);
  const glm::vec3 yAxis = glm::cross(zAxis, xAxis);
  return glm::normalize(glm::quat_cast(glm::mat3(xAxis, yAxis, zAxis)));
}

glm::quat fromToRotation(const glm::vec3& from, const glm::vec3& to) {
  const glm::vec3 a = normalize(from);
  const glm::vec3 b = normalize(to);
  if (a == glm::vec3(0.0f) || b == glm::vec3(0.0f))
    return kIdentity;
  return glm::normalize(glm::rotation(a, b));
}

glm::quat inverse(const glm::quat& q) {
  return glm::inverse(q);
}

glm::vec3 rotate(const glm::quat& q, const glm::vec3& v) {
  return q * v;
}

float angle(const glm::quat& a, const glm::quat& b) {
  const float dot = glm::dot(a, b);
  if (dot > kSameRotationDot)
    return 0.0f;
  return 2.0f * std::acos(std::min(std::fabs(dot), 1.0f)) * kRad2Deg;
}

glm::quat nlerp(const glm::quat& a, const glm::quat& b, float t) {
  t = clamp01(t);
  const glm::quat towards = glm::dot(a, b) < 0.0f ? -b : b;
  return glm::normalize(a * (1.0f - t) + towards * t);
}

glm::quat slerp(const glm::quat& a, const glm::quat& b, float t) {
  t = clamp01(t);
  if (t <= 0.0f)
    return a;
  if (t >= 1.0f)
    return b;
  return glm::normalize(glm::slerp(a, b, t));  // glm::slerp takes the shorter way
}

glm::quat rotateTowards(const glm::quat& from, const glm::quat& to, float maxDegrees) {
  const float turn = angle(from, to);
  if (turn == 0.0f || maxDegrees >= turn)
    return to;
  return glm::normalize(glm::slerp(from, to, maxDegrees / turn));
}

}  // namespace orbek::math
