#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/render/RenderTypes.h"

namespace orbek {

// One corner of the lens pass's mesh: where it lies on the screen area (-1 to 1 on both axes)
// and which point of the eye picture it shows (x, y within its half, 0 to 1; then the half:
// 0 left, 1 right). Between corners the picture is read at interpolated points.
struct LensMeshVertex {
  float position[2];
  float source[3];
};

// The distortion mesh of the cardboard lens pass: a grid over each half of the screen whose
// corners carry the lens polynomial's answer, so the GPU bends the eye pictures by
// interpolation instead of working the polynomial out per pixel.
class LensMesh {
 public:
  // Grid cells along each side of a half: fine enough that the bend between corners stays
  // well under a pixel on a phone's screen.
  static constexpr int kCellsPerSide = 48;

  // Makes the mesh for that lens over halves `halfAspect` (width / height) wide, unless it is
  // already the mesh for them.
  void update(const LensDistortion& lens, float halfAspect);
  const std::vector<LensMeshVertex>& vertices() const { return vertices_; }
  const std::vector<uint32_t>& indices() const { return indices_; }
  // Changes whenever the mesh is made again (unique across meshes).
  uint64_t version() const { return version_; }

  // Where, in half-local units (x from -halfAspect to halfAspect, y from -1 to 1, the half's
  // centre at 0), the eye picture is read for the screen point `p` given in the same units.
  static glm::vec2 sourceOf(const LensDistortion& lens, const glm::vec2& p);

 private:
  LensDistortion builtFor_;
  float builtAspect_ = 0.0f;
  uint64_t version_ = 0;
  std::vector<LensMeshVertex> vertices_;
  std::vector<uint32_t> indices_;
};

}  // namespace orbek
