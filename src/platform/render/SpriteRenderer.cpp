/*
 * Turns a sprite into at most one quad per submitQuads call, flat in the node's plane or facing
 * the camera. The fields are read afresh on each call, so changing one needs no rebuild.
 */
#include "platform/render/SpriteRenderer.h"

#include <utility>

#include "platform/render/RenderFieldCodecs.h"
#include "platform/render/SpriteSheet.h"
#include "platform/scene/Node.h"
#include "platform/scene/TypeBuilder.h"

namespace orbek {

void SpriteRenderer::setFrame(const SpriteSheet& sheet, int frame) {
  sprite_ = sheet.frame(frame);
}

void SpriteRenderer::submitQuads(QuadBatch& batch, const QuadView& view) {
  if (color_.a <= 0.0f)
    return;
  glm::vec2 uvMin = sprite_.uvMin;
  glm::vec2 uvMax = sprite_.uvMax;
  // Swapping the corners mirrors the picture but not the rectangle: u from 0 to 0.25 becomes 0.25
  // to 0.
  if (flipX_)
    std::swap(uvMin.x, uvMax.x);
  if (flipY_)
    std::swap(uvMin.y, uvMax.y);
  // Works on a copy, so the sprite's texture replaces any set through drawState() without altering
  // state_.
  QuadState state = state_;
  state.texture = sprite_.texture;
  if (billboard_) {
    // No node matrix is passed here, so the scale must be multiplied in by hand.
    const glm::vec3 scale = node().lossyScale();
    batch.addBillboard(view, node().position(), size_ * glm::vec2(scale.x, scale.y), 0.0f, color_,
                       state, uvMin, uvMax);
    return;
  }
  batch.addRect(node().localToWorld(), -size_ * 0.5f, size_ * 0.5f, color_, state, uvMin, uvMax);
}

void SpriteRenderer::reflect(TypeBuilder<SpriteRenderer>& t) {
  t.field("sprite", &SpriteRenderer::sprite_);
  t.field("color", &SpriteRenderer::color_);
  t.field("size", &SpriteRenderer::size_);
  t.field("flipX", &SpriteRenderer::flipX_);
  t.field("flipY", &SpriteRenderer::flipY_);
  t.field("billboard", &SpriteRenderer::billboard_);
}

}  // namespace orbek
