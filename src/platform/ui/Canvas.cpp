#include "platform/ui/Canvas.h"

#include <algorithm>

#include "platform/scene/Node.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/TypeBuilder.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"

namespace orbek {
namespace {

// The quad batch sorts quads of one sort order by distance, which would shuffle the layers
// of a panel (a background's centre is farther than the label on it). Until the batch can
// keep a source's quads together, each graphic of a canvas gets its own step of sort order
// within the canvas's band, so hierarchy order wins within a canvas.
constexpr int kGraphicsPerCanvas = 4096;
constexpr int kOverlayBand = 1 << 24;  // overlays after every world-space quad
constexpr int kMaxCanvasOrder = 2047;

bool hasCanvas(const SceneObject& object) {
  for (const auto& component : object.components())
    if (dynamic_cast<const Canvas*>(component.get()) && !component->destroyed())
      return true;
  return false;
}

}  // namespace

void Canvas::submitQuads(QuadBatch& batch, const QuadView& view) {
  drawIndex_ = 0;
  drawNode(batch, node(), CanvasGroup::alphaAbove(node()), view);
}

void Canvas::drawNode(QuadBatch& batch, const Node& node, float alpha, const QuadView& view) {
  const SceneObject& object = node.object();
  if (!object.activeInHierarchy())
    return;
  alpha *= CanvasGroup::ownAlpha(node);
  if (alpha <= 0.0f)
    return;  // nothing below can show

  GraphicDrawContext context;
  bool placed = false;
  for (const auto& component : object.components()) {
    auto* graphic = dynamic_cast<Graphic*>(component.get());
    if (!graphic || !graphic->isActiveAndEnabled())
      continue;
    if (!placed) {
      context.localToWorld = node.localToWorld();
      context.groupAlpha = alpha;
      context.state.blend = BlendMode::Alpha;
      context.state.depthTest = renderMode_ != CanvasRenderMode::Overlay;
      context.state.layers = layers_;
      context.view = &view;
      placed = true;
    }
    context.state.sortOrder = quadSortOrder();
    context.state.texture = nullptr;
    graphic->addQuads(batch, context);
    ++drawIndex_;
  }
  for (const Node* child : node.children())
    if (!hasCanvas(child->object()))
      drawNode(batch, *child, alpha, view);
}

int Canvas::quadSortOrder() const {
  const int band = std::clamp(sortOrder_, -kMaxCanvasOrder, kMaxCanvasOrder) * kGraphicsPerCanvas;
  const int overlay = renderMode_ == CanvasRenderMode::Overlay ? kOverlayBand : 0;
  return overlay + band + std::min(drawIndex_, kGraphicsPerCanvas - 1);
}

void Canvas::reflect(TypeBuilder<Canvas>& t) {
  t.field("renderMode", &Canvas::renderMode_);
  t.field("sortOrder", &Canvas::sortOrder_);
  t.field("layers", &Canvas::layers_);
}

}  // namespace orbek
