/*
 * Evaluates a scalar curve through keys sorted by time. The constructor and addKey keep that
 * order, which evaluate needs for its binary search before it blends the two surrounding keys.
 * Constant and linear curves are plain key lists whose tangents make the cubic flat or straight.
 */
#include "platform/core/Curve.h"

#include <algorithm>
#include <cmath>

namespace orbek {
namespace {

bool earlier(const Keyframe& a, const Keyframe& b) {
  return a.time < b.time;
}

// The Hermite spline between two keys, at s in [0, 1] of the span.
float hermite(const Keyframe& from, const Keyframe& to, float s) {
  // Tangents are slopes per unit of time while s covers the whole span, so they are scaled by its
  // length: slope 2 over 3 time units counts as 6.
  const float span = to.time - from.time;
  const float s2 = s * s;
  const float s3 = s2 * s;
  const float fromWeight = 2.0f * s3 - 3.0f * s2 + 1.0f;
  const float fromSlopeWeight = s3 - 2.0f * s2 + s;
  const float toWeight = -2.0f * s3 + 3.0f * s2;
  const float toSlopeWeight = s3 - s2;
  return fromWeight * from.value + fromSlopeWeight * span * from.outTangent + toWeight * to.value +
         toSlopeWeight * span * to.inTangent;
}

}  // namespace

Curve::Curve(std::vector<Keyframe> keys) : keys_(std::move(keys)) {
  std::stable_sort(keys_.begin(), keys_.end(), earlier);
}

Curve Curve::constant(float timeStart, float timeEnd, float value) {
  return Curve({{timeStart, value, 0.0f, 0.0f}, {timeEnd, value, 0.0f, 0.0f}});
}

Curve Curve::linear(float timeStart, float valueStart, float timeEnd, float valueEnd) {
  if (timeStart == timeEnd)
    return Curve({{timeStart, valueStart, 0.0f, 0.0f}});
  const float slope = (valueEnd - valueStart) / (timeEnd - timeStart);
  return Curve({{timeStart, valueStart, 0.0f, slope}, {timeEnd, valueEnd, slope, 0.0f}});
}

void Curve::addKey(const Keyframe& key) {
  keys_.insert(std::upper_bound(keys_.begin(), keys_.end(), key, earlier), key);
}

float Curve::evaluate(float time) const {
  if (keys_.empty())
    return 0.0f;
  // Comparisons with NaN are false, so the search below would run to the end and give the last
  // key's value.
  if (std::isnan(time))
    return keys_.front().value;
  // The first key after `time`: the span is [*(after - 1), *after), never empty.
  auto after = std::upper_bound(keys_.begin(), keys_.end(), time,
                                [](float t, const Keyframe& key) { return t < key.time; });
  if (after == keys_.begin())
    return keys_.front().value;
  if (after == keys_.end())
    return keys_.back().value;
  const Keyframe& from = *(after - 1);
  const Keyframe& to = *after;
  // Tested before the spline, where an infinite tangent times a zero weight would give NaN.
  if (std::isinf(from.outTangent) || std::isinf(to.inTangent))
    return from.value;
  return hermite(from, to, (time - from.time) / (to.time - from.time));
}

}  // namespace orbek
