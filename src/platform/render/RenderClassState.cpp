/*
 * Registers the reset functions of the renderer's shared state, after the scene, XR and app
 * modules have registered theirs.
 */
#include "platform/render/RenderClassState.h"

#include "platform/app/AppClassState.h"
#include "platform/core/ClassState.h"
#include "platform/render/FontAtlas.h"
#include "platform/render/GlowTexture.h"
#include "platform/render/MaterialCache.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/TextureLibrary.h"
#include "platform/scene/SceneClassState.h"
#include "platform/xr/XrClassState.h"

namespace orbek {

void registerRenderClassState() {
  registerSceneClassState();
  registerXrClassState();
  registerAppClassState();
  // A renderer class that gains static state needs its own entry here, or a reset of all class
  // state will pass it by.
  ClassState::add(&RenderSystem::resetClassState);
  ClassState::add(&FontAtlas::resetClassState);
  ClassState::add(&TextureLibrary::resetClassState);
  ClassState::add(&MaterialCache::resetClassState);
  ClassState::add(&GlowTexture::resetClassState);
}

}  // namespace orbek
