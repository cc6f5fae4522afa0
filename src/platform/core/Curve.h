#pragma once

#include <vector>

namespace orbek {

// One key of a curve: its value at a time, with the slopes (value per unit of time) with
// which the curve arrives at the key (inTangent) and leaves it (outTangent). An infinite
// tangent makes the span a step: the curve holds the earlier key's value until the next key.
struct Keyframe {
  float time = 0.0f;
  float value = 0.0f;
  float inTangent = 0.0f;
  float outTangent = 0.0f;
};

// Maps a float to a float through keyframes, as animation curves of common game engines do:
// between two keys a cubic Hermite spline through both values with the leaving key's out
// tangent and the arriving key's in tangent; before the first key and after the last the end
// value holds. An empty curve is 0 everywhere. Keys are kept sorted by time (keys at equal
// times keep their given order; at such a time the later key wins).
class Curve {
 public:
  Curve() = default;
  explicit Curve(std::vector<Keyframe> keys);

  // The value everywhere (two flat keys at timeStart and timeEnd).
  static Curve constant(float timeStart, float timeEnd, float value);
  // A straight line from (timeStart, valueStart) to (timeEnd, valueEnd), flat outside; a
  // single key when the times are equal.
  static Curve linear(float timeStart, float valueStart, float timeEnd, float valueEnd);

  void addKey(const Keyframe& key);
  const std::vector<Keyframe>& keys() const { return keys_; }

  float evaluate(float time) const;

 private:
  std::vector<Keyframe> keys_;
};

}  // namespace orbek
