#pragma once

#include <optional>

#include "platform/render/RenderTypes.h"

namespace orbek {

class Engine;
class Graphic;

// What a pointer's ray meets on the UI: the graphic drawn on top where the ray crosses it.
struct UiHit {
  Graphic* graphic = nullptr;
  float distance = 0.0f;  // along the ray, in world units
  bool overlay = false;   // on an overlay canvas, which is drawn over the whole scene
};

// The hit test of the UI for the gaze, the mouse and touches: every enabled raycast-target
// graphic of the engine whose canvas is enabled and whose groups leave it visible. Among the
// graphics a ray crosses, one on an overlay canvas comes before any other (it is drawn over
// the scene); then the nearest; graphics in one plane (a label on its button) go to the one
// drawn on top.
class UiRaycaster {
 public:
  static std::optional<UiHit> raycast(const Engine& engine, const Ray& ray);

  // Whether a is drawn over b (both on canvases).
  static bool drawnOver(const Graphic& a, const Graphic& b);
  // Whether this graphic can be hit at all now.
  static bool hittable(const Graphic& graphic);
};

}  // namespace orbek
