#include "platform/render/ViewportRect.h"

#include "platform/scene/TypeBuilder.h"

namespace orbek {

namespace {
// Largest viewport side or offset in pixels (what a render target holds).
constexpr int kMaxViewportPixels = 16384;
}  // namespace

void ViewportRect::reflect(TypeBuilder<ViewportRect>& t) {
  t.field("x", &ViewportRect::x).range(-kMaxViewportPixels, kMaxViewportPixels);
  t.field("y", &ViewportRect::y).range(-kMaxViewportPixels, kMaxViewportPixels);
  t.field("width", &ViewportRect::width).range(0, kMaxViewportPixels);
  t.field("height", &ViewportRect::height).range(0, kMaxViewportPixels);
}

}  // namespace orbek
