#pragma once

#include <algorithm>

#include <glm/vec4.hpp>

namespace orbek {

// A colour with alpha, each channel nominally in [0, 1] (channels are not clamped, so sums
// and scaled colours may leave the range until they are shown). Color{r, g, b} is opaque.
struct Color {
  float r = 0.0f;
  float g = 0.0f;
  float b = 0.0f;
  float a = 1.0f;

  static constexpr Color white() { return {1.0f, 1.0f, 1.0f, 1.0f}; }
  static constexpr Color black() { return {0.0f, 0.0f, 0.0f, 1.0f}; }
  static constexpr Color clear() { return {0.0f, 0.0f, 0.0f, 0.0f}; }
  static constexpr Color red() { return {1.0f, 0.0f, 0.0f, 1.0f}; }
  static constexpr Color green() { return {0.0f, 1.0f, 0.0f, 1.0f}; }
  static constexpr Color blue() { return {0.0f, 0.0f, 1.0f, 1.0f}; }
  static constexpr Color yellow() { return {1.0f, 1.0f, 0.0f, 1.0f}; }
  static constexpr Color cyan() { return {0.0f, 1.0f, 1.0f, 1.0f}; }
  static constexpr Color magenta() { return {1.0f, 0.0f, 1.0f, 1.0f}; }
  static constexpr Color gray() { return {0.5f, 0.5f, 0.5f, 1.0f}; }

  // The same colour with another opacity (used where a gauge drives only the alpha).
  constexpr Color withAlpha(float alpha) const { return {r, g, b, alpha}; }
  constexpr glm::vec4 toVec4() const { return {r, g, b, a}; }
  static constexpr Color fromVec4(const glm::vec4& v) { return {v.x, v.y, v.z, v.w}; }

  constexpr Color operator+(const Color& o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
  constexpr Color operator-(const Color& o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
  // Channel by channel, as when tinting one colour by another.
  constexpr Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
  constexpr Color operator*(float k) const { return {r * k, g * k, b * k, a * k}; }
  constexpr Color operator/(float k) const { return {r / k, g / k, b / k, a / k}; }
  constexpr bool operator==(const Color&) const = default;
};

constexpr Color operator*(float k, const Color& c) {
  return c * k;
}

namespace math {

// Channel-wise blend from `from` (t = 0) to `to` (t = 1); t is not clamped.
constexpr Color lerpUnclamped(const Color& from, const Color& to, float t) {
  return from + (to - from) * t;
}

// Channel-wise blend with t clamped to [0, 1].
constexpr Color lerp(const Color& from, const Color& to, float t) {
  return lerpUnclamped(from, to, std::clamp(t, 0.0f, 1.0f));
}

}  // namespace math
}  // namespace orbek
