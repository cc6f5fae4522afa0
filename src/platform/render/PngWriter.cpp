/*
 * Turns bottom-up RGBA pixels into PNG bytes in memory, then hands them to AtomicFile when a file
 * is wanted. Each overload passes its work down to the span version, and an empty byte vector is
 * the failure signal between them.
 */
#include "platform/render/PngWriter.h"

#include <stb/stb_image_write.h>

#include "platform/core/AtomicFile.h"
#include "platform/render/Texture.h"

namespace orbek {
namespace {

void appendBytes(void* context, void* data, int size) {
  auto* out = static_cast<std::vector<uint8_t>*>(context);
  const auto* bytes = static_cast<const uint8_t*>(data);
  out->insert(out->end(), bytes, bytes + size);
}

}  // namespace

std::vector<uint8_t> PngWriter::encode(std::span<const Color32> pixels, int width, int height) {
  std::vector<uint8_t> out;
  // The multiplication is done in size_t, so large dimensions do not overflow int before the count
  // is compared.
  if (width <= 0 || height <= 0 || pixels.size() != static_cast<size_t>(width) * height)
    return out;
  // Start at the top row and step downwards: a negative stride flips the image for PNG.
  const int rowBytes = width * static_cast<int>(sizeof(Color32));
  // For a 4 x 3 image rowBytes is 16 and topRow points at byte 32, so the encoder reads rows at
  // 32, 16 and 0.
  const auto* topRow =
      reinterpret_cast<const uint8_t*>(pixels.data()) + static_cast<size_t>(height - 1) * rowBytes;
  if (!stbi_write_png_to_func(appendBytes, &out, width, height, 4, topRow, -rowBytes))
    out.clear();
  return out;
}

std::vector<uint8_t> PngWriter::encode(const Texture& texture) {
  return encode(texture.pixels32(), texture.width(), texture.height());
}

std::optional<std::string> PngWriter::write(const std::string& path, const Texture& texture) {
  const std::vector<uint8_t> png = encode(texture);
  if (png.empty())
    return "PNG encoding failed";
  return AtomicFile::write(path, std::string(png.begin(), png.end()));
}

}  // namespace orbek
