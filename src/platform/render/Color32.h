#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/core/Color.h"

namespace orbek {

// A colour of four bytes, the pixel format of textures (RGBA, 8 bits a channel).
struct Color32 {
  uint8_t r = 0;
  uint8_t g = 0;
  uint8_t b = 0;
  uint8_t a = 255;

  // Channels clamped to [0, 1] and rounded to the nearest byte.
  static Color32 fromColor(const Color& c) {
    auto byte = [](float v) {
      return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
    };
    return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
  }
  Color toColor() const { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }
  constexpr bool operator==(const Color32&) const = default;
};

}  // namespace orbek
