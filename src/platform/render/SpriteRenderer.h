#pragma once

#include <cstdint>

#include <glm/vec2.hpp>

#include "platform/core/Color.h"
#include "platform/render/QuadBatch.h"
#include "platform/render/QuadSourceComponent.h"
#include "platform/render/Sprite.h"

namespace orbek {

template <class T>
class TypeBuilder;
class SpriteSheet;

// A sprite drawn in the world: a rectangle of `size` world units (before the node's scale)
// centred on its node, in the node's x/y plane, or turned to face the camera.
class SpriteRenderer : public QuadSourceComponent {
 public:
  const char* typeName() const override { return "SpriteRenderer"; }
  static void reflect(TypeBuilder<SpriteRenderer>& t);

  const Sprite& sprite() const { return sprite_; }
  void setSprite(const Sprite& sprite) { sprite_ = sprite; }
  // Shows one frame of a sheet (clamped to its frames).
  void setFrame(const SpriteSheet& sheet, int frame);

  const Color& color() const { return color_; }
  void setColor(const Color& color) { color_ = color; }
  const glm::vec2& size() const { return size_; }
  void setSize(const glm::vec2& size) { size_ = size; }
  bool flipX() const { return flipX_; }
  void setFlipX(bool flip) { flipX_ = flip; }
  bool flipY() const { return flipY_; }
  void setFlipY(bool flip) { flipY_ = flip; }
  // Faces the camera instead of lying in the node's plane.
  bool billboard() const { return billboard_; }
  void setBillboard(bool billboard) { billboard_ = billboard; }

  // Draw state of its quad (texture from the sprite).
  QuadState& drawState() { return state_; }

  void submitQuads(QuadBatch& batch, const QuadView& view) override;

 private:
  Sprite sprite_;
  Color color_ = Color::white();
  glm::vec2 size_{1.0f, 1.0f};
  bool flipX_ = false;
  bool flipY_ = false;
  bool billboard_ = false;
  QuadState state_;
};

}  // namespace orbek
