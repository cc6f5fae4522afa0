/*
 * Advances a phase and gives every flare in the list the one gradient colour found there.
 */
#include "player/LensFlareFlash.h"

#include "platform/render/LensFlare.h"
#include "platform/scene/TypeBuilder.h"

namespace orbek {

void LensFlareFlash::onPhysicsStep() {
  // The wrap comes one step late: at 0.4 a step, t runs 0.4, 0.8, 1.2, 0.
  t = t >= 1.0f ? 0.0f : t + SpeedLens;
  const Color color = colorLight.evaluate(t);
  for (LensFlare* flare : lens)
    flare->setColor(color);
}

void LensFlareFlash::reflect(TypeBuilder<LensFlareFlash>& t) {
  t.field("lens", &LensFlareFlash::lens).required();
  t.field("colorLight", &LensFlareFlash::colorLight);
  t.field("SpeedLens", &LensFlareFlash::SpeedLens);
  t.field("t", &LensFlareFlash::t);
}

}  // namespace orbek
