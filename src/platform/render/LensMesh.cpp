/*
 * Turns a lens description into a two-half vertex grid, sending each grid corner through sourceOf
 * to find its picture point. The grid is kept until the lens or the aspect changes, and each
 * rebuild takes a number from a process-wide atomic counter.
 */
#include "platform/render/LensMesh.h"

#include <atomic>

#include <glm/geometric.hpp>

#include "platform/xr/ViewerProfile.h"

namespace orbek {
namespace {

std::atomic<uint64_t> nextVersion{1};

bool sameLens(const LensDistortion& a, const LensDistortion& b) {
  return a.enabled == b.enabled && a.k1 == b.k1 && a.k2 == b.k2 && a.tanHalfFov == b.tanHalfFov;
}

}  // namespace

// With a field of view, p = (0, 1) scales to undistort(tanHalfFov), which distort takes back to
// about tanHalfFov; dividing by picture gives 1, so top edge meets top edge.
glm::vec2 LensMesh::sourceOf(const LensDistortion& lens, const glm::vec2& p) {
  ViewerProfile polynomial;
  polynomial.k1 = lens.k1;
  polynomial.k2 = lens.k2;
  // With a field of view, the half's top edge is the screen radius the lens bends out to the
  // picture's top edge, and the picture's own units are tangents over that top edge.
  const float picture = lens.tanHalfFov > 0.0f ? lens.tanHalfFov : 1.0f;
  const float screen = lens.tanHalfFov > 0.0f ? polynomial.undistort(lens.tanHalfFov) : 1.0f;
  const glm::vec2 s = p * screen;
  const float r = glm::length(s);
  // The centre has no direction, and dividing by r would give NaN.
  if (r <= 0.0f)
    return glm::vec2(0.0f);
  return s * (polynomial.distort(r) / r) / picture;
}

void LensMesh::update(const LensDistortion& lens, float halfAspect) {
  // Version 0 means never built, so the first call builds even for a default lens.
  if (version_ != 0 && sameLens(lens, builtFor_) && halfAspect == builtAspect_)
    return;
  builtFor_ = lens;
  builtAspect_ = halfAspect;
  version_ = nextVersion++;
  vertices_.clear();
  indices_.clear();
  constexpr int n = kCellsPerSide;
  const glm::vec2 shape{halfAspect, 1.0f};
  for (int side = 0; side < 2; ++side) {
    // The halves share no vertices: those on the seam coincide on screen but read different
    // pictures.
    const auto first = static_cast<uint32_t>(vertices_.size());
    for (int j = 0; j <= n; ++j) {
      for (int i = 0; i <= n; ++i) {
        const glm::vec2 local{static_cast<float>(i) / n, static_cast<float>(j) / n};
        const glm::vec2 source =
            sourceOf(lens, (local - 0.5f) * 2.0f * shape) / (2.0f * shape) + 0.5f;
        const float x = (local.x + static_cast<float>(side)) * 0.5f;
        vertices_.push_back({{x * 2.0f - 1.0f, local.y * 2.0f - 1.0f},
                             {source.x, source.y, static_cast<float>(side)}});
      }
    }
    for (int j = 0; j < n; ++j) {
      for (int i = 0; i < n; ++i) {
        // Rows are n + 1 = 49 vertices apart: the left half's cell i = 0, j = 1 has a = 49, b =
        // 50, c = 98, d = 99.
        const uint32_t a = first + static_cast<uint32_t>(j * (n + 1) + i);
        const uint32_t b = a + 1;
        const uint32_t c = a + static_cast<uint32_t>(n + 1);
        const uint32_t d = c + 1;
        indices_.insert(indices_.end(), {a, b, d, a, d, c});
      }
    }
  }
}

}  // namespace orbek
