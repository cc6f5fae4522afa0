#pragma once

#include <cstdint>

#include "platform/render/QuadSourceComponent.h"

namespace orbek {

template <class T>
class TypeBuilder;
class Node;

enum class CanvasRenderMode : uint8_t {
  // A panel in the world: scenery in front of it hides it.
  WorldSpace,
  // Drawn over everything, the depth test off (a HUD hung in front of the head camera).
  Overlay,
};

// A flat UI surface placed by its node: it draws every enabled Graphic on its object and the
// objects below, in hierarchy order (a parent before its children, children in order, so
// later elements cover earlier ones), with the opacity of the CanvasGroups above each.
// A Canvas further down draws its own part itself.
//
// Canvas units are the node's local units; the node's scale is the world size of one canvas
// unit (a 1000-unit-wide panel at scale 0.001 is one metre wide). To hang a HUD on the head,
// make the canvas a child of the head camera's object, a little in front of it.
class Canvas : public QuadSourceComponent {
 public:
  const char* typeName() const override { return "Canvas"; }
  static void reflect(TypeBuilder<Canvas>& t);

  CanvasRenderMode renderMode() const { return renderMode_; }
  void setRenderMode(CanvasRenderMode mode) { renderMode_ = mode; }
  // Canvases of a higher order are drawn later, over lower ones.
  int sortOrder() const { return sortOrder_; }
  void setSortOrder(int order) { sortOrder_ = order; }
  // The layers (bit mask against Camera::cullingMask) its quads are on.
  uint32_t layers() const { return layers_; }
  void setLayers(uint32_t layers) { layers_ = layers; }

  void submitQuads(QuadBatch& batch, const QuadView& view) override;

 private:
  void drawNode(QuadBatch& batch, const Node& node, float alpha, const QuadView& view);
  int quadSortOrder() const;

  CanvasRenderMode renderMode_ = CanvasRenderMode::WorldSpace;
  int sortOrder_ = 0;
  uint32_t layers_ = 1;
  int drawIndex_ = 0;  // graphics drawn so far in this submission
};

}  // namespace orbek
