/*
 * Turns a PNG from memory or from a file into a plain pixel array that tests can compare with a
 * texture or a screenshot.
 */
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include <stb/stb_image.h>

#include "platform/render/Color32.h"

namespace orbek::testing {

// A decoded PNG (stb_image), addressed with y from the bottom like the renderer's pixels.
struct PngImage {
  int width = 0;
  int height = 0;
  // Rows as the file stores them, top row first; at() does the flip.
  std::vector<Color32> topDown;

  static PngImage decode(std::span<const uint8_t> bytes) {
    PngImage image;
    int channels = 0;
    stbi_uc* data = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()),
                                          &image.width, &image.height, &channels, 4);
    // A failed decode gives an empty image, so valid() is false and the size is 0 x 0.
    if (!data)
      return {};
    const auto* pixels = reinterpret_cast<const Color32*>(data);
    image.topDown.assign(pixels, pixels + static_cast<size_t>(image.width) * image.height);
    stbi_image_free(data);
    return image;
  }
  static PngImage load(const std::string& path) {
    PngImage image;
    int channels = 0;
    stbi_uc* data = stbi_load(path.c_str(), &image.width, &image.height, &channels, 4);
    if (!data)
      return {};
    const auto* pixels = reinterpret_cast<const Color32*>(data);
    image.topDown.assign(pixels, pixels + static_cast<size_t>(image.width) * image.height);
    stbi_image_free(data);
    return image;
  }
  bool valid() const { return width > 0 && height > 0; }
  Color32 at(int x, int yFromBottom) const {
    // With height 3, yFromBottom 0 reads stored row 2. Nothing is range-checked, so callers must
    // check the size first.
    return topDown[static_cast<size_t>(height - 1 - yFromBottom) * width + x];
  }
};

}  // namespace orbek::testing
