/*
 * Blends colour and opacity along a phase from two independent key lists. Both pass through
 * setKeys, which clamps and sorts them, and evaluate relies on that order to find the neighbouring
 * keys in each. The alpha that comes with the blended colour is then overwritten from the alpha
 * keys.
 */
#include "platform/core/Gradient.h"

#include <algorithm>

#include "platform/core/Maths.h"

namespace orbek {
namespace {

template <typename Key>
void sortAndClampTimes(std::vector<Key>& keys) {
  // Clamping comes before sorting: keys given at 1.5 and 1.2 both become 1 and keep their given
  // order, which sorting first would reverse.
  for (Key& key : keys)
    key.time = math::clamp01(key.time);
  std::stable_sort(keys.begin(), keys.end(),
                   [](const Key& a, const Key& b) { return a.time < b.time; });
}

// The blend between the keys around `phase`, each key's value read by `valueOf`. Keys are
// sorted and non-empty; phase is in [0, 1].
template <typename Key, typename ValueOf>
auto blendAt(const std::vector<Key>& keys, float phase, ValueOf valueOf) {
  // With keys at 0.2 and 0.6, phase 0.3 finds the second and blends a quarter of the way. Where
  // several keys share a time, that exact phase gives the first of them.
  auto after =
      std::find_if(keys.begin(), keys.end(), [phase](const Key& key) { return key.time >= phase; });
  if (after == keys.begin())
    return valueOf(keys.front());
  if (after == keys.end())
    return valueOf(keys.back());
  const Key& before = *(after - 1);
  // before.time < phase <= after->time, so the span is never empty.
  const float f = (phase - before.time) / (after->time - before.time);
  return math::lerp(valueOf(before), valueOf(*after), f);
}

}  // namespace

Gradient::Gradient(std::vector<GradientColorKey> colorKeys,
                   std::vector<GradientAlphaKey> alphaKeys) {
  setKeys(std::move(colorKeys), std::move(alphaKeys));
}

void Gradient::setKeys(std::vector<GradientColorKey> colorKeys,
                       std::vector<GradientAlphaKey> alphaKeys) {
  colorKeys_ = std::move(colorKeys);
  alphaKeys_ = std::move(alphaKeys);
  sortAndClampTimes(colorKeys_);
  sortAndClampTimes(alphaKeys_);
}

bool Gradient::setKeyColor(size_t index, const Color& color) {
  if (index >= colorKeys_.size())
    return false;
  // The time is untouched, so the list needs no new sort.
  colorKeys_[index].color = color;
  return true;
}

Color Gradient::evaluate(float phase) const {
  phase = phase >= 0.0f ? std::min(phase, 1.0f) : 0.0f;  // NaN fails the test and reads as 0
  Color result = Color::white();
  if (!colorKeys_.empty())
    result = blendAt(colorKeys_, phase, [](const GradientColorKey& key) { return key.color; });
  result.a = alphaKeys_.empty() ? 1.0f
                                : blendAt(alphaKeys_, phase,
                                          [](const GradientAlphaKey& key) { return key.alpha; });
  return result;
}

}  // namespace orbek
