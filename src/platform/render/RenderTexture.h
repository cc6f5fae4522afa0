#pragma once

#include <memory>
#include <vector>

#include "platform/render/Color32.h"
#include "platform/render/GpuResource.h"

namespace orbek {

// An off-screen render target: a colour buffer (RGBA8) and a depth buffer of the given bits.
// A camera renders into it (Camera::setTargetTexture), and RenderSystem::readPixels copies
// from it while it is the active target. The GPU side is made on first use.
class RenderTexture {
 public:
  RenderTexture(int width, int height, int depthBits = 24);
  ~RenderTexture();
  RenderTexture(const RenderTexture&) = delete;
  RenderTexture& operator=(const RenderTexture&) = delete;

  int width() const { return width_; }
  int height() const { return height_; }
  int depthBits() const { return depthBits_; }

  // The graphics back end's copy (internal to the renderer).
  GpuResource* gpu() const { return gpu_.get(); }
  void setGpu(std::unique_ptr<GpuResource> gpu) const { gpu_ = std::move(gpu); }
  // The null renderer's colour buffer (internal; empty under the GL renderer).
  std::vector<Color32>& cpuPixels() const { return cpuPixels_; }

 private:
  int width_;
  int height_;
  int depthBits_;
  mutable std::unique_ptr<GpuResource> gpu_;
  mutable std::vector<Color32> cpuPixels_;
};

}  // namespace orbek
