#pragma once

#include <cstdint>

namespace orbek::bt {

// One pixel of the colour camera.
struct Color3 {
  uint8_t Red = 0;
  uint8_t Green = 0;
  uint8_t Blue = 0;

  bool operator==(const Color3&) const = default;
};

}  // namespace orbek::bt
