/*
 * Advances one shared phase and gives the listed flares the gradient's colour there.
 */
#include "player/LensFlareFlash.h"

#include "platform/render/LensFlare.h"

namespace orbek {

void LensFlareFlash::onPhysicsStep() {
  // With a step of 0.4 the phase runs 0.4, 0.8, 1.2, then 0.
  t = t >= 1.0f ? 0.0f : t + SpeedLens;
  const Color color = colorLight.evaluate(t);
  for (LensFlare* flare : lens)
    flare->setColor(color);
}

}  // namespace orbek
