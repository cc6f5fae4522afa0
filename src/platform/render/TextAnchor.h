#pragma once

#include <cstdint>

namespace orbek {

// Where a block of text sits in its rectangle (or, for a text in world space, around its
// node's origin): vertical part first, horizontal part second.
enum class TextAnchor : uint8_t {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight,
};

// How the lines of a block line up with each other.
enum class TextAlignment : uint8_t { Left, Center, Right };

// The horizontal part of an anchor as a line alignment (a UI text aligns its lines the way
// it anchors its block).
constexpr TextAlignment alignmentOf(TextAnchor anchor) {
  switch (static_cast<int>(anchor) % 3) {
    case 0:
      return TextAlignment::Left;
    case 1:
      return TextAlignment::Center;
    default:
      return TextAlignment::Right;
  }
}

}  // namespace orbek
