#pragma once

#include <cstdint>

#include <glm/vec3.hpp>

#include "platform/core/Color.h"
#include "platform/render/ViewportRect.h"

// Small value types shared by the renderer's classes.
namespace orbek {

// A rectangle in pixels of a render target; origin at the bottom-left.
struct PixelRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  constexpr bool operator==(const PixelRect&) const = default;
};

// What a camera clears before drawing.
enum class ClearFlags : uint8_t {
  SolidColor,  // colour and depth
  DepthOnly,   // draws over what earlier cameras drew
  Nothing,
};

// A half-line in world space (direction normalised).
struct Ray {
  glm::vec3 origin{0.0f};
  glm::vec3 direction{0.0f, 0.0f, 1.0f};
};

// One directional light plus ambient, and distance fog for depth.
struct Lighting {
  // The direction the light travels (from the sun into the scene), normalised when used.
  glm::vec3 direction{0.35f, -0.8f, 0.5f};
  Color lightColor{1.0f, 0.96f, 0.9f, 1.0f};
  float intensity = 1.0f;
  Color ambient{0.35f, 0.38f, 0.45f, 1.0f};
  bool fog = true;
  Color fogColor{0.62f, 0.70f, 0.80f, 1.0f};
  float fogStart = 60.0f;  // world units from the eye: no fog nearer than this
  float fogEnd = 400.0f;   // fully fogged from here on
};

// The barrel distortion of a cardboard viewer's lenses, applied to each half of the screen:
// a pixel at radius r from its half's centre shows the eye's picture at radius
// distort(r) = r (1 + k1 r^2 + k2 r^4), so that the lens, which bends r out to distort(r),
// shows it undistorted. Radii are tangents of the angle from the eye when tanHalfFov is set
// (the half's top edge then shows the top of an eye picture of that field of view), else in
// units of the half's height / 2.
struct LensDistortion {
  bool enabled = false;
  float k1 = 0.22f;
  float k2 = 0.24f;
  float tanHalfFov = 0.0f;
  // The eye pictures are drawn this many times the screen's size before they are bent, so
  // the middle, which the lens magnifies, keeps its detail.
  float oversample = 1.0f;
};

// What the last frame's render drew.
struct RenderStats {
  int drawCalls = 0;      // GPU draw calls (instanced meshes count one per group, quads per run)
  int quadDrawCalls = 0;  // of drawCalls, the quad runs
  int views = 0;          // camera views drawn (two per camera in the stereo view)
  int instances = 0;      // mesh instances drawn, summed over views
  int quads = 0;          // quads drawn, summed over views
  int triangles = 0;      // triangles of the meshes and quads drawn, summed over views
};

}  // namespace orbek
