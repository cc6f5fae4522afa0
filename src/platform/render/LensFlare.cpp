/*
 * Draws a glow as one camera-facing quad whose width and alpha both follow the brightness.
 * submitQuads() works these out afresh on each call, so setters take effect at the next
 * submission.
 */
#include "platform/render/LensFlare.h"

#include <algorithm>

#include "platform/render/GlowTexture.h"
#include "platform/render/QuadBatch.h"
#include "platform/render/RenderFieldCodecs.h"
#include "platform/scene/Node.h"
#include "platform/scene/TypeBuilder.h"

namespace orbek {

void LensFlare::setBrightness(float brightness) {
  brightness_ = std::max(brightness, 0.0f);
}

Color LensFlare::drawColor() const {
  // Only dimming changes alpha. With size 0.2, brightness 0.5 halves alpha and draws 0.1 wide;
  // brightness 2 leaves alpha alone and draws 0.4 wide.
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

void LensFlare::reflect(TypeBuilder<LensFlare>& t) {
  // Bound to the field, not the setter, so onCreate() has to apply the lower limit.
  t.field("brightness", &LensFlare::brightness_);
  t.field("color", &LensFlare::color_);
  t.field("size", &LensFlare::size_);
  t.field("texture", &LensFlare::texture_);
  t.field("depthTest", &LensFlare::depthTest_);
  t.field("layers", &LensFlare::layers_);
  t.operation("setBrightness", &LensFlare::setBrightness);
}

void LensFlare::onCreate() {
  setBrightness(brightness_);
}

}  // namespace orbek
