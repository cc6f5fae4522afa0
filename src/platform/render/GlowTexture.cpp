/*
 * Builds the glow texture on the first request; a reset destroys it, so references handed out
 * before then dangle and the next request builds another.
 */
#include "platform/render/GlowTexture.h"

#include <memory>

#include "platform/render/Texture.h"
#include "platform/render/TextureGenerator.h"

namespace orbek {
namespace {

std::unique_ptr<Texture> sharedGlow;

}  // namespace

void GlowTexture::resetClassState() {
  sharedGlow.reset();
}

const Texture& GlowTexture::shared() {
  if (!sharedGlow)
    sharedGlow = TextureGenerator::radialGlow(64);
  return *sharedGlow;
}

}  // namespace orbek
