#pragma once

#include <array>
#include <optional>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/render/RenderTypes.h"
#include "platform/scene/Component.h"

namespace orbek {

template <class T>
class TypeBuilder;

// A rectangle of a UI element in its node's local x/y plane: a size and a pivot (the point of
// the rectangle, in fractions of its size, that sits at the node's origin). The node's local
// position within its parent is the element's anchored position, its local z a depth, and
// the node's scale (the canvas's scale above all) turns canvas units into world units.
//
// Every graphic is a UIRect itself (Image, Text); a plain UIRect places a group of elements
// or gives a button its press area. One rectangle per object.
class UIRect : public Component {
 public:
  const char* typeName() const override { return "UIRect"; }
  static void reflect(TypeBuilder<UIRect>& t);

  const glm::vec2& size() const { return size_; }
  void setSize(const glm::vec2& size) { size_ = size; }
  float width() const { return size_.x; }
  float height() const { return size_.y; }
  // (0, 0) bottom-left, (0.5, 0.5) the centre (the default), (1, 1) top-right.
  const glm::vec2& pivot() const { return pivot_; }
  void setPivot(const glm::vec2& pivot) { pivot_ = pivot; }

  // The node's local x and y; setting keeps its local z.
  glm::vec2 anchoredPosition() const;
  void setAnchoredPosition(const glm::vec2& position);

  // The rectangle in the node's local space (z = 0).
  glm::vec2 localMin() const { return -pivot_ * size_; }
  glm::vec2 localMax() const { return (glm::vec2(1.0f) - pivot_) * size_; }
  // Strictly inside (edges excluded), in the node's local x/y.
  bool containsLocalPoint(const glm::vec2& point) const;
  // Corners in world space: bottom-left, bottom-right, top-right, top-left.
  std::array<glm::vec3, 4> worldCorners() const;
  // Where a ray meets the rectangle (from either side): the distance along the ray, and the
  // hit in the node's local x/y; nothing when it misses or the rectangle lies behind.
  std::optional<float> raycast(const Ray& ray, glm::vec2* localHit = nullptr) const;

 private:
  glm::vec2 size_{100.0f, 100.0f};
  glm::vec2 pivot_{0.5f, 0.5f};
};

}  // namespace orbek
