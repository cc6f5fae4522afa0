/*
 * Keeps the picture in plain Color32 arrays in place of a graphics device. Clearing, the lens pass
 * and reading all go through buffer(), which turns a target pointer into pixels plus their size,
 * with null meaning the screen. Clearing and the lens pass write to the target last given to
 * bindTarget, while readPixels takes its target as an argument.
 */
#include "platform/render/NullBackend.h"

#include <algorithm>

#include "platform/render/RenderTexture.h"

namespace orbek {

NullBackend::NullBackend(int screenWidth, int screenHeight) {
  resizeScreen(screenWidth, screenHeight);
}

void NullBackend::resizeScreen(int width, int height) {
  screenWidth_ = width;
  screenHeight_ = height;
  screen_.assign(static_cast<size_t>(width) * height, Color32{0, 0, 0, 255});
}

NullBackend::Buffer NullBackend::buffer(RenderTexture* target) {
  if (!target)
    return {screen_, screenWidth_, screenHeight_};
  auto& pixels = target->cpuPixels();
  const size_t size = static_cast<size_t>(target->width()) * target->height();
  // Pixels that do not match width times height are refilled with opaque black, so callers can
  // index by the texture's size.
  if (pixels.size() != size)
    pixels.assign(size, Color32{0, 0, 0, 255});
  return {pixels, target->width(), target->height()};
}

void NullBackend::clear(const PixelRect& rect, ClearFlags flags, const Color& color) {
  if (flags != ClearFlags::SolidColor)
    return;
  Buffer b = buffer(target_);
  const Color32 fill = Color32::fromColor(color);
  const int x0 = std::max(rect.x, 0);
  const int y0 = std::max(rect.y, 0);
  // Clips to the buffer: x -10 and width 30 become columns 0 to 19. A rectangle past the right
  // edge gives x1 below x0, which the fill count turns into 0.
  const int x1 = std::min(rect.x + rect.width, b.width);
  const int y1 = std::min(rect.y + rect.height, b.height);
  for (int y = y0; y < y1; ++y)
    std::fill_n(b.pixels.begin() + static_cast<ptrdiff_t>(y) * b.width + x0, std::max(x1 - x0, 0),
                fill);
}

void NullBackend::drawLensPass(RenderTexture& source, const PixelRect& area, const LensMesh&) {
  // No distortion to draw: copy the picture across so the screen keeps its clear colours.
  Buffer from = buffer(&source);
  Buffer to = buffer(target_);
  for (int y = 0; y < area.height && y < from.height; ++y)
    for (int x = 0; x < area.width && x < from.width; ++x) {
      const int tx = area.x + x;
      const int ty = area.y + y;
      if (tx < 0 || ty < 0 || tx >= to.width || ty >= to.height)
        continue;
      to.pixels[static_cast<size_t>(ty) * to.width + tx] =
          from.pixels[static_cast<size_t>(y) * from.width + x];
    }
}

void NullBackend::readPixels(RenderTexture* target, const PixelRect& rect, Color32* out) {
  Buffer b = buffer(target);
  for (int y = 0; y < rect.height; ++y) {
    // Nothing is clipped here, unlike in clear, so the rectangle must already lie inside the
    // target.
    const auto row = b.pixels.begin() + static_cast<ptrdiff_t>(rect.y + y) * b.width + rect.x;
    std::copy_n(row, rect.width, out + static_cast<ptrdiff_t>(y) * rect.width);
  }
}

}  // namespace orbek
