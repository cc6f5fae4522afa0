#pragma once

#include <vector>

#include "platform/render/RenderBackend.h"

namespace orbek {

// The renderer with no graphics device: draws nothing, but clears keep their colours in CPU
// buffers (the screen's and each render target's), so reading pixels and writing
// screenshots give a picture of the clear colours headless.
class NullBackend : public RenderBackend {
 public:
  NullBackend(int screenWidth, int screenHeight);
  void resizeScreen(int width, int height);

  bool bindTarget(RenderTexture* target) override {
    target_ = target;
    return true;
  }
  void clear(const PixelRect& rect, ClearFlags flags, const Color& color) override;
  void drawMeshes(const ViewSetup&, const Lighting&, const DrawList&) override {}
  void drawQuads(const ViewSetup&, const QuadBatch&) override {}
  void drawLensPass(RenderTexture& source, const PixelRect& area, const LensMesh& mesh) override;
  void readPixels(RenderTexture* target, const PixelRect& rect, Color32* out) override;
  void present() override {}

 private:
  struct Buffer {
    std::vector<Color32>& pixels;
    int width;
    int height;
  };
  Buffer buffer(RenderTexture* target);

  RenderTexture* target_ = nullptr;
  std::vector<Color32> screen_;
  int screenWidth_;
  int screenHeight_;
};

}  // namespace orbek
