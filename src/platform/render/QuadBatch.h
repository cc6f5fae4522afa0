#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/core/Color.h"

namespace orbek {

class Camera;
class Texture;

// How a quad's colour meets what is already drawn.
enum class BlendMode : uint8_t {
  Alpha,     // src * a + dst * (1 - a): UI, text, sprites
  Additive,  // src * a + dst: glows, sparks, lens flares
};

// One corner of a quad. Positions are in world space. Texture coordinates run from (0, 0) at
// the bottom-left of the texture to (1, 1) at its top-right (pixel row 0 is the bottom row,
// see Texture). The colour multiplies the texel (with no texture the texel is opaque white).
struct QuadVertex {
  glm::vec3 position{0.0f};
  glm::vec2 uv{0.0f};
  Color color = Color::white();
};

// The draw state of a quad. Quads with equal texture, blend and depth test that follow each
// other in drawing order share one draw call.
struct QuadState {
  const Texture* texture = nullptr;  // nullptr: plain colour (opaque white texel)
  BlendMode blend = BlendMode::Alpha;
  // Off: the quad shows through everything (a HUD hung in front of the head camera).
  // On: opaque geometry in front hides it. Quads never write depth.
  bool depthTest = true;
  // Lower orders are drawn first (further back); within one order, the farther quad first.
  int sortOrder = 0;
  // Bit mask matched against Camera::cullingMask; a camera draws the quad when they share a bit.
  uint32_t layers = 1;
};

// Where the quads are being drawn from: handed to quad sources so that billboards can face
// the camera. For the stereo view this is the centre between the eyes.
struct QuadView {
  glm::vec3 position{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  uint32_t cullingMask = ~0u;
  const Camera* camera = nullptr;
  // Width over height of each eye's viewport (of the one view when not in stereo); 0: unknown.
  float aspect = 0.0f;
  // The distance between the two eyes of a stereo view, 0 for the single view.
  float eyeSeparation = 0.0f;
};

// A run of quads in drawing order that shares one draw state: one draw call.
struct QuadRun {
  QuadState state;
  size_t firstQuad = 0;  // index into QuadBatch::drawOrder()
  size_t quadCount = 0;
};

// Textured, coloured quads in world space, drawn after the opaque geometry: the renderer's
// path for UI graphics, text, sprites, particles and lens flares.
//
// Two ways to feed it (see RenderSystem):
//   - a QuadSource registered with RenderSystem::addQuadSource is asked for its quads each
//     time a camera draws (once per camera, not per eye), with that camera's QuadView;
//   - RenderSystem::frameQuads() takes quads for the current frame only; they are drawn by
//     every camera of this frame's render and dropped when the next frame begins.
//
// Drawing order: by QuadState::sortOrder ascending, then by distance from the camera to the
// quad's centre, farthest first, then in submission order. Consecutive quads with the same
// texture, blend mode and depth test are merged into one run (one draw call), so keep the
// states of a canvas alike (one font atlas, one sprite sheet) to keep the call count low.
//
// A triangle can be submitted as a quad whose last two corners are equal (radial fills).
class QuadBatch {
 public:
  // Corners in order around the quad: the triangles drawn are (0, 1, 2) and (0, 2, 3).
  // Either winding works (quads are drawn from both sides).
  void add(const std::array<QuadVertex, 4>& corners, const QuadState& state);

  // An axis-aligned rectangle [min, max] in the x/y plane of `transform` (z = 0 in its local
  // space), with the texture's sub-rectangle uvMin..uvMax mapped onto it. Corner 0 is at
  // (min.x, min.y), then (max.x, min.y), (max.x, max.y), (min.x, max.y).
  void addRect(const glm::mat4& transform, const glm::vec2& min, const glm::vec2& max,
               const Color& color, const QuadState& state, const glm::vec2& uvMin = {0, 0},
               const glm::vec2& uvMax = {1, 1});

  // A square-cornered billboard facing the view: `size` in world units, turned by
  // rollDegrees about the view direction.
  void addBillboard(const QuadView& view, const glm::vec3& centre, const glm::vec2& size,
                    float rollDegrees, const Color& color, const QuadState& state,
                    const glm::vec2& uvMin = {0, 0}, const glm::vec2& uvMax = {1, 1});

  void clear();
  size_t size() const { return states_.size(); }
  bool empty() const { return states_.empty(); }

  // The corners and state of quad i in submission order.
  const std::array<QuadVertex, 4>& corners(size_t i) const { return corners_[i]; }
  const QuadState& state(size_t i) const { return states_[i]; }

  // Sorts for drawing from a camera at `eye` (see the order above), leaving out quads on no
  // layer of cullingMask, and groups the result into runs. The renderer calls this; tests can
  // call it to check order and batching headless.
  void sortForView(const glm::vec3& eye, uint32_t cullingMask = ~0u);
  // Valid after sortForView: quad indices in drawing order, and the draw-call runs.
  const std::vector<uint32_t>& drawOrder() const { return order_; }
  const std::vector<QuadRun>& runs() const { return runs_; }

  // Appends the quads of another batch after ours, keeping their submission order.
  void append(const QuadBatch& other);

 private:
  std::vector<std::array<QuadVertex, 4>> corners_;
  std::vector<QuadState> states_;
  std::vector<uint32_t> order_;
  std::vector<float> distances_;
  std::vector<QuadRun> runs_;
};

}  // namespace orbek
