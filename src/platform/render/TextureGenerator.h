#pragma once

#include <cstdint>
#include <memory>

#include "platform/core/Color.h"

namespace orbek {

class Texture;

// Small generated textures for the procedural art, so the game needs no image files.
class TextureGenerator {
 public:
  // A building facade: `columns` x `rows` windows on a wall colour. Each window is lit or
  // dark, chosen by a deterministic hash of (seed, column, row); `litShare` in [0, 1] is the
  // share of lit windows. Meant to repeat (WrapMode::Repeat) over a building's faces.
  static std::unique_ptr<Texture> windows(int width, int height, int columns, int rows,
                                          const Color& wall, const Color& lit, const Color& dark,
                                          float litShare = 0.5f, uint32_t seed = 1);
  // `count` stripes across the width (vertical bands), alternating two colours.
  static std::unique_ptr<Texture> stripes(int width, int height, int count, const Color& a,
                                          const Color& b);
  // A checkerboard of `cells` x `cells` squares.
  static std::unique_ptr<Texture> checker(int size, int cells, const Color& a, const Color& b);
  // A soft round spot, opaque white in the centre fading to transparent at the edge
  // (glows, particles, lens flares).
  static std::unique_ptr<Texture> radialGlow(int size);
};

}  // namespace orbek
