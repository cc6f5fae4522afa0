#include "platform/ui/UiRaycaster.h"

#include <algorithm>
#include <cmath>
#include <vector>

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

// The nodes from the root down to this one.
std::vector<const Node*> pathFromRoot(const Node& node) {
  std::vector<const Node*> path;
  for (const Node* n = &node; n; n = n->parent())
    path.push_back(n);
  std::reverse(path.begin(), path.end());
  return path;
}

size_t childIndex(const Node& parent, const Node& child) {
  const auto& children = parent.children();
  return static_cast<size_t>(std::find(children.begin(), children.end(), &child) -
                             children.begin());
}

// Canvases draw a parent before its children and children in order.
bool laterInHierarchy(const Node& a, const Node& b) {
  const auto pathA = pathFromRoot(a);
  const auto pathB = pathFromRoot(b);
  size_t common = 0;
  while (common < pathA.size() && common < pathB.size() && pathA[common] == pathB[common])
    ++common;
  if (common == pathB.size())
    return common < pathA.size();  // a lies below b
  if (common == pathA.size() || common == 0)
    return false;  // b lies below a, or they share no root
  const Node& parent = *pathA[common - 1];
  return childIndex(parent, *pathA[common]) > childIndex(parent, *pathB[common]);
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
    if (&graphic->engine() != &engine || !hittable(*graphic))
      continue;
    const auto distance = graphic->raycast(ray);
    if (!distance)
      continue;
    const UiHit hit{graphic, *distance,
                    graphic->canvas()->renderMode() == CanvasRenderMode::Overlay};
    if (!best || better(hit, *best))
      best = hit;
  }
  return best;
}

}  // namespace orbek
