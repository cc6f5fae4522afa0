#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "platform/core/Color.h"
#include "platform/render/Color32.h"
#include "platform/render/RenderTypes.h"

namespace orbek {

class DrawList;
class LensMesh;
class QuadBatch;
class RenderTexture;

// One eye's (or one camera's) view as the back end needs it.
struct ViewSetup {
  glm::mat4 viewProjection{1.0f};
  glm::vec3 eye{0.0f};
  PixelRect viewport;
};

// What the render system asks of a graphics back end (GL or null). The render system decides
// what is drawn, in what order and in how many calls; a back end only carries it out.
class RenderBackend {
 public:
  virtual ~RenderBackend() = default;

  // Where the following calls draw: an off-screen target, or nullptr for the screen.
  // False when the target cannot be made (too large for the device); nothing is bound then.
  virtual bool bindTarget(RenderTexture* target) = 0;
  virtual void clear(const PixelRect& rect, ClearFlags flags, const Color& color) = 0;
  virtual void drawMeshes(const ViewSetup& view, const Lighting& lighting,
                          const DrawList& list) = 0;
  // `quads` has been sorted (QuadBatch::sortForView); one draw call per run.
  virtual void drawQuads(const ViewSetup& view, const QuadBatch& quads) = 0;
  // Draws `source` over the bound target's `area` through the lens pass's mesh (each half
  // barrel-distorted).
  virtual void drawLensPass(RenderTexture& source, const PixelRect& area, const LensMesh& mesh) = 0;
  // Copies a rectangle of `target` (nullptr: the screen) into `out`, bottom row first.
  // The rectangle lies within the target.
  virtual void readPixels(RenderTexture* target, const PixelRect& rect, Color32* out) = 0;
  // Shows the frame.
  virtual void present() = 0;
};

}  // namespace orbek
