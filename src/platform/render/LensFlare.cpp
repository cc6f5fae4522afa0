#include "platform/render/LensFlare.h"

#include <algorithm>

#include "platform/render/GlowTexture.h"
#include "platform/render/QuadBatch.h"
#include "platform/scene/Node.h"

namespace orbek {

void LensFlare::setBrightness(float brightness) {
  brightness_ = std::max(brightness, 0.0f);
}

Color LensFlare::drawColor() const {
  return color_.withAlpha(color_.a * std::min(brightness_, 1.0f));
}

void LensFlare::submitQuads(QuadBatch& batch, const QuadView& view) {
  const Color color = drawColor();
  const float width = drawSize();
  if (color.a <= 0.0f || width <= 0.0f)
    return;
  QuadState state;
  state.texture = texture_ ? texture_ : &GlowTexture::shared();
  state.blend = BlendMode::Additive;
  state.depthTest = depthTest_;
  state.layers = layers_;
  batch.addBillboard(view, node().position(), {width, width}, 0.0f, color, state);
}

}  // namespace orbek
