#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "platform/core/Color.h"
#include "platform/render/Color32.h"
#include "platform/render/GpuResource.h"

namespace orbek {

enum class FilterMode : uint8_t { Point, Bilinear };
enum class WrapMode : uint8_t { Clamp, Repeat };

// A 2D RGBA32 texture without mipmaps. The pixels live on the CPU and are the reference:
// setPixel*/pixels() change them, apply() marks them for upload, and the renderer uploads
// them before the next draw that samples the texture (so textures work headless too).
//
// Pixel (0, 0) is the bottom-left; pixel buffers are row-major with the first row at the
// bottom (index = y * width + x), matching texture coordinate (0, 0) at the bottom-left.
// Bitmaps that come top row first (fonts, images) must be flipped when copied in.
class Texture {
 public:
  // All pixels transparent black. Width and height below 1 become 1.
  Texture(int width, int height);
  ~Texture();
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  int width() const { return width_; }
  int height() const { return height_; }
  // New size; every pixel becomes transparent black (call apply() after filling).
  void reinitialize(int width, int height);

  // Out-of-range coordinates: getters clamp to the edge, setters do nothing.
  Color32 getPixel32(int x, int y) const;
  Color getPixel(int x, int y) const;
  void setPixel32(int x, int y, Color32 color);
  void setPixel(int x, int y, const Color& color);  // clamped to [0, 1], rounded
  void fill(Color32 color);

  // Whole-texture copies. Returns false (and changes nothing) when the count is not
  // width * height.
  bool setPixels32(std::span<const Color32> pixels);
  bool setPixels(std::span<const Color> pixels);
  std::vector<Color> getPixels() const;
  // Direct access to the pixel buffer (no copy); call apply() after writing.
  std::span<Color32> pixels32() { return pixels_; }
  std::span<const Color32> pixels32() const { return pixels_; }

  // Uploads the pixels: the GPU copy is refreshed before the texture is next drawn.
  void apply();
  // Rises on every apply() and on sampler changes; the renderer compares it.
  uint64_t version() const { return version_; }

  FilterMode filterMode() const { return filter_; }
  void setFilterMode(FilterMode mode);
  WrapMode wrapMode() const { return wrap_; }
  void setWrapMode(WrapMode mode);

  // PNG file bytes of the pixels (top row first as PNG wants; see PngWriter).
  std::vector<uint8_t> encodeToPng() const;

  // A number unique to this texture for the life of the process (sorting, batching).
  uint64_t id() const { return id_; }

  // The graphics back end's copy (internal to the renderer).
  GpuResource* gpu() const { return gpu_.get(); }
  void setGpu(std::unique_ptr<GpuResource> gpu) const { gpu_ = std::move(gpu); }

 private:
  int width_;
  int height_;
  std::vector<Color32> pixels_;
  uint64_t version_ = 1;
  uint64_t id_;
  FilterMode filter_ = FilterMode::Bilinear;
  WrapMode wrap_ = WrapMode::Repeat;
  mutable std::unique_ptr<GpuResource> gpu_;
};

}  // namespace orbek
