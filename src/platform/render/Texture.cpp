/*
 * Holds a texture's pixels in CPU memory with a version number that tells a renderer when its own
 * copy is out of date. Pixel writes leave the version alone, so many of them can share one
 * apply(), while a new size or sampler mode raises it at once.
 */
#include "platform/render/Texture.h"

#include <algorithm>
#include <atomic>

#include "platform/render/PngWriter.h"

namespace orbek {
namespace {

// Atomic, so textures made on different threads still get different ids.
std::atomic<uint64_t> nextTextureId{1};

}  // namespace

// The pixel buffer is sized from the clamped members, which are declared before it and so
// initialised first.
Texture::Texture(int width, int height)
    : width_(std::max(width, 1)),
      height_(std::max(height, 1)),
      pixels_(static_cast<size_t>(width_) * height_, Color32{0, 0, 0, 0}),
      id_(nextTextureId++) {}

Texture::~Texture() = default;

void Texture::reinitialize(int width, int height) {
  width_ = std::max(width, 1);
  height_ = std::max(height, 1);
  pixels_.assign(static_cast<size_t>(width_) * height_, Color32{0, 0, 0, 0});
  ++version_;
}

Color32 Texture::getPixel32(int x, int y) const {
  x = std::clamp(x, 0, width_ - 1);
  y = std::clamp(y, 0, height_ - 1);
  // The cast makes the product a size_t, so it cannot overflow int.
  return pixels_[static_cast<size_t>(y) * width_ + x];
}

Color Texture::getPixel(int x, int y) const {
  return getPixel32(x, y).toColor();
}

void Texture::setPixel32(int x, int y, Color32 color) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_)
    return;
  pixels_[static_cast<size_t>(y) * width_ + x] = color;
}

void Texture::setPixel(int x, int y, const Color& color) {
  setPixel32(x, y, Color32::fromColor(color));
}

void Texture::fill(Color32 color) {
  std::fill(pixels_.begin(), pixels_.end(), color);
}

bool Texture::setPixels32(std::span<const Color32> pixels) {
  if (pixels.size() != pixels_.size())
    return false;
  std::copy(pixels.begin(), pixels.end(), pixels_.begin());
  return true;
}

// Pictures made by the game come in runs of one colour (a mask, a fill): a pixel the colour of
// the one before it takes the same bytes without being converted again.
bool Texture::setPixels(std::span<const Color> pixels) {
  if (pixels.size() != pixels_.size())
    return false;
  for (size_t i = 0; i < pixels.size(); ++i)
    pixels_[i] =
        i > 0 && pixels[i] == pixels[i - 1] ? pixels_[i - 1] : Color32::fromColor(pixels[i]);
  return true;
}

// Colours come back at the 8-bit precision they are stored in, not as the floats once passed in.
std::vector<Color> Texture::getPixels() const {
  std::vector<Color> out(pixels_.size());
  std::transform(pixels_.begin(), pixels_.end(), out.begin(),
                 [](Color32 c) { return c.toColor(); });
  return out;
}

void Texture::apply() {
  ++version_;
}

// Setting the same mode again costs no upload. The version covers pixels and sampler together, so
// a real change also publishes pixel writes not yet applied.
void Texture::setFilterMode(FilterMode mode) {
  if (mode == filter_)
    return;
  filter_ = mode;
  ++version_;
}

void Texture::setWrapMode(WrapMode mode) {
  if (mode == wrap_)
    return;
  wrap_ = mode;
  ++version_;
}

std::vector<uint8_t> Texture::encodeToPng() const {
  return PngWriter::encode(*this);
}

}  // namespace orbek
