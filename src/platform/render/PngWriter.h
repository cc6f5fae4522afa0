#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/render/Color32.h"

namespace orbek {

class Texture;

// PNG encoding of RGBA32 pixels (stb_image_write).
class PngWriter {
 public:
  // PNG bytes of pixels given bottom row first (the textures' order); the image is written
  // top row first as PNG expects, so it looks the right way up. Empty on failure.
  static std::vector<uint8_t> encode(std::span<const Color32> pixels, int width, int height);
  static std::vector<uint8_t> encode(const Texture& texture);
  // Encodes and writes the file, replacing any (through a temporary file, so a failed write
  // leaves no half file). Returns an error text, or nullopt on success.
  static std::optional<std::string> write(const std::string& path, const Texture& texture);
};

}  // namespace orbek
