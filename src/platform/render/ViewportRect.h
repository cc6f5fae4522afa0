#pragma once

namespace orbek {

template <class T>
class TypeBuilder;

// A rectangle in fractions of the render target (0..1); origin at the bottom-left.
struct ViewportRect {
  float x = 0.0f;
  float y = 0.0f;
  float width = 1.0f;
  float height = 1.0f;

  // Scene data: {"x", "y", "width", "height"}.
  static void reflect(TypeBuilder<ViewportRect>& t);
};

}  // namespace orbek
