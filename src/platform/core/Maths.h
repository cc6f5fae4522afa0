#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/core/Color.h"

// The game's maths, in one place, on glm types.
//
// Space is left-handed: +x right, +y up, +z forward. Angles are in degrees unless a name says
// otherwise. Rotations are unit quaternions; a * b applies b first, then a; rotate(q, v) turns
// v by q; the inverse of a unit rotation is its conjugate.
//
// Sign of a rotation: the usual quaternion formula, q = (cos(a/2), axis * sin(a/2)). In this
// left-handed space a positive angle is clockwise seen from the axis's tip looking back at the
// origin (the left-hand rule). Concretely:
//   +90 about Y turns +z (forward) to +x (right): a positive yaw turns to the right;
//   +90 about X turns +z to -y: a positive pitch looks down;
//   +90 about Z turns +x to +y: a positive roll tips the right side up.
namespace orbek::math {

inline constexpr float kRad2Deg = 57.29578f;
inline constexpr float kDeg2Rad = 0.017453292f;

inline constexpr glm::vec3 kRight{1.0f, 0.0f, 0.0f};
inline constexpr glm::vec3 kUp{0.0f, 1.0f, 0.0f};
inline constexpr glm::vec3 kForward{0.0f, 0.0f, 1.0f};
inline constexpr glm::quat kIdentity{1.0f, 0.0f, 0.0f, 0.0f};

// ---- Scalars ----

float clamp(float value, float min, float max);
int clamp(int value, int min, int max);
float clamp01(float value);
// a + (b - a) * t with t clamped to [0, 1].
float lerp(float a, float b, float t);
float lerpUnclamped(float a, float b, float t);
// Where `value` lies between a and b, clamped to [0, 1]; 0 when a == b.
float inverseLerp(float a, float b, float value);
// Steps from current towards target by at most maxDelta, never past it.
float moveTowards(float current, float target, float maxDelta);
// t wrapped into [0, length) (for a positive length), also for negative t.
float repeat(float t, float length);
// The shortest turn from one angle to another, in (-180, 180].
float deltaAngle(float current, float target);
// Equal within one part in a million of the larger magnitude, or 1e-6 near zero.
bool approximately(float a, float b);

// ---- Vectors (colour blends are beside Color, in Color.h) ----

glm::vec2 lerp(const glm::vec2& a, const glm::vec2& b, float t);
glm::vec2 lerpUnclamped(const glm::vec2& a, const glm::vec2& b, float t);
glm::vec3 lerp(const glm::vec3& a, const glm::vec3& b, float t);
glm::vec3 lerpUnclamped(const glm::vec3& a, const glm::vec3& b, float t);
// Unit vector along v; the zero vector when v's length is 1e-5 or less.
glm::vec3 normalize(const glm::vec3& v);
float distance(const glm::vec3& a, const glm::vec3& b);
// Unsigned angle in [0, 180] degrees; 0 when either vector is (nearly) zero.
float angle(const glm::vec3& from, const glm::vec3& to);
// The angle from `from` to `to`, positive when the turn is a positive rotation about `axis`
// (so signedAngle(+z, +x, +y) = 90).
float signedAngle(const glm::vec3& from, const glm::vec3& to, const glm::vec3& axis);
// Steps from current towards target by at most maxDistance, never past it.
glm::vec3 moveTowards(const glm::vec3& current, const glm::vec3& target, float maxDistance);
// v with its component along the plane's normal removed; v itself for a zero normal.
glm::vec3 projectOnPlane(const glm::vec3& v, const glm::vec3& planeNormal);
// Turns a towards b along the great circle while the length goes linearly from |a| to |b|;
// t clamped to [0, 1]. Anti-parallel vectors turn about a x up (a x right when a is nearly
// vertical). If either vector is (nearly) zero there is no direction to turn, and the result
// is the plain linear blend.
glm::vec3 slerp(const glm::vec3& a, const glm::vec3& b, float t);
// Squared distance below 1e-10.
bool approximately(const glm::vec3& a, const glm::vec3& b);

// ---- Rotations ----

// The rotation by z about Z, then x about X, then y about Y: Ry * Rx * Rz.
glm::quat euler(const glm::vec3& degrees);
glm::quat euler(float x, float y, float z);
// The Euler angles of q, each in [0, 360), with x read as the pitch in [-90, 90] (so x lies
// in [0, 90] or [270, 360)). At the poles (x = 90 or 270) only y - z or y + z is defined;
// then z is 0 and the whole turn is given as yaw.
glm::vec3 eulerAngles(const glm::quat& q);
// Turn by `degrees` about `axis` (normalised here); identity for a zero axis.
glm::quat angleAxis(float degrees, const glm::vec3& axis);
// The rotation that maps +z onto `forward` and +y onto `up` made orthogonal to it. Identity
// for a zero forward; when up is zero or parallel to forward, the shortest turn of +z onto
// forward.
glm::quat lookRotation(const glm::vec3& forward, const glm::vec3& up = kUp);
// The shortest turn of `from` onto `to`; identity if either is zero. Opposite vectors turn
// half way round an axis perpendicular to `from`.
glm::quat fromToRotation(const glm::vec3& from, const glm::vec3& to);
glm::quat inverse(const glm::quat& q);
glm::vec3 rotate(const glm::quat& q, const glm::vec3& v);
// The angle in degrees of the turn from a to b: 0 when their dot exceeds 0.999999, else
// 2 * acos(min(|dot|, 1)).
float angle(const glm::quat& a, const glm::quat& b);
// Normalised linear blend along the shorter way, t clamped to [0, 1].
glm::quat nlerp(const glm::quat& a, const glm::quat& b, float t);
// Spherical blend along the shorter way, t clamped to [0, 1].
glm::quat slerp(const glm::quat& a, const glm::quat& b, float t);
// Turns from towards to by at most maxDegrees, never past it.
glm::quat rotateTowards(const glm::quat& from, const glm::quat& to, float maxDegrees);

}  // namespace orbek::math
