#pragma once

#include <cstddef>
#include <vector>

#include "platform/core/Color.h"

namespace orbek {

// A colour key of a gradient: its colour's r, g, b (its alpha is not used) at a phase.
struct GradientColorKey {
  Color color;
  float time = 0.0f;
};

// An alpha key of a gradient: an opacity at a phase.
struct GradientAlphaKey {
  float alpha = 1.0f;
  float time = 0.0f;
};

// Maps a phase in [0, 1] to a colour with alpha. Colour and alpha are keyed separately and
// each blends linearly between its neighbouring keys; before the first key and after the last
// the end key holds. Without colour keys the colour is white; without alpha keys the alpha
// is 1. Key times are clamped to [0, 1] and the keys are kept sorted by time (keys at equal
// times keep their given order), so key indices count in time order.
class Gradient {
 public:
  Gradient() = default;
  Gradient(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys);

  void setKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys);
  const std::vector<GradientColorKey>& colorKeys() const { return colorKeys_; }
  const std::vector<GradientAlphaKey>& alphaKeys() const { return alphaKeys_; }

  // Replaces the colour of colour key `index`, keeping its time and every alpha key (a HUD
  // cue recolours one key of its fade). Returns false, changing nothing, for a missing key.
  bool setKeyColor(size_t index, const Color& color);

  // The colour at `phase`; phases outside [0, 1] (and NaN, read as 0) are clamped.
  Color evaluate(float phase) const;

 private:
  std::vector<GradientColorKey> colorKeys_;
  std::vector<GradientAlphaKey> alphaKeys_;
};

}  // namespace orbek
