#include "platform/ui/UiRaycaster.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/Engine.h"
#include "platform/scene/Node.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"

namespace orbek {
namespace {

// Hits closer together than this along the ray count as one plane (a label laid on its
// button a millimetre in front still loses to the label only by drawing order).
constexpr float kSamePlaneTolerance = 1e-4f;

size_t depthOf(const Node& node) {
  size_t depth = 0;
  for (const Node* n = node.parent(); n; n = n->parent())
    ++depth;
  return depth;
}

size_t childIndex(const Node& parent, const Node& child) {
  const auto& children = parent.children();
  return static_cast<size_t>(std::find(children.begin(), children.end(), &child) -
                             children.begin());
}

// Canvases draw a parent before its children and children in order. Walks both nodes up to
// their common parent (no lists: this runs for every pointer every frame).
bool laterInHierarchy(const Node& a, const Node& b) {
  const Node* upA = &a;
  const Node* upB = &b;
  size_t depthA = depthOf(a);
  size_t depthB = depthOf(b);
  for (; depthA > depthB; --depthA)
    upA = upA->parent();
  for (; depthB > depthA; --depthB)
    upB = upB->parent();
  if (upA == upB)
    return depthOf(a) > depthOf(b);  // one lies below the other: the lower one is later
  while (upA->parent() != upB->parent()) {
    upA = upA->parent();
    upB = upB->parent();
  }
  const Node* parent = upA->parent();
  return parent && childIndex(*parent, *upA) > childIndex(*parent, *upB);
}

bool better(const UiHit& candidate, const UiHit& best) {
  if (candidate.overlay != best.overlay)
    return candidate.overlay;
  if (std::abs(candidate.distance - best.distance) <= kSamePlaneTolerance)
    return UiRaycaster::drawnOver(*candidate.graphic, *best.graphic);
  return candidate.distance < best.distance;
}

}  // namespace

bool UiRaycaster::hittable(const Graphic& graphic) {
  if (!graphic.raycastTarget() || !graphic.isActiveAndEnabled() || graphic.object().destroyed())
    return false;
  const Canvas* canvas = graphic.canvas();
  // A faded-out panel cannot be seen, so it should not catch the gaze either.
  return canvas && canvas->isActiveAndEnabled() && CanvasGroup::alphaAt(graphic.node()) > 0.0f;
}

bool UiRaycaster::drawnOver(const Graphic& a, const Graphic& b) {
  const Canvas* canvasA = a.canvas();
  const Canvas* canvasB = b.canvas();
  if (canvasA != canvasB && canvasA && canvasB) {
    const bool overlayA = canvasA->renderMode() == CanvasRenderMode::Overlay;
    const bool overlayB = canvasB->renderMode() == CanvasRenderMode::Overlay;
    if (overlayA != overlayB)
      return overlayA;
    if (canvasA->sortOrder() != canvasB->sortOrder())
      return canvasA->sortOrder() > canvasB->sortOrder();
  }
  return laterInHierarchy(a.node(), b.node());
}

std::optional<UiHit> UiRaycaster::raycast(const Engine& engine, const Ray& ray) {
  std::optional<UiHit> best;
  for (Graphic* graphic : Graphic::enabledGraphics()) {
    // The plane test first: most graphics are missed, and the canvas and group look-ups
    // walk the hierarchy.
    if (!graphic->raycastTarget() || &graphic->engine() != &engine)
      continue;
    const auto distance = graphic->raycast(ray);
    if (!distance || !hittable(*graphic))
      continue;
    const UiHit hit{graphic, *distance,
                    graphic->canvas()->renderMode() == CanvasRenderMode::Overlay};
    if (!best || better(hit, *best))
      best = hit;
  }
  return best;
}

}  // namespace orbek
