/*
 * Makes one radial glow texture on first use and returns it by reference; the reference is valid
 * until the class state is reset.
 */
#include "platform/render/GlowTexture.h"

#include <memory>

#include "platform/core/ClassState.h"
#include "platform/render/Texture.h"
#include "platform/render/TextureGenerator.h"

namespace orbek {
namespace {

std::unique_ptr<Texture> sharedGlow;
ORBEK_CLASS_STATE([] { sharedGlow.reset(); });

}  // namespace

const Texture& GlowTexture::shared() {
  if (!sharedGlow)
    sharedGlow = TextureGenerator::radialGlow(64);
  return *sharedGlow;
}

}  // namespace orbek
