#include "sandbox/ShowWhenTextured.h"

#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/TypeBuilder.h"

namespace orbek {

void ShowWhenTextured::reflect(TypeBuilder<ShowWhenTextured>&) {}

void ShowWhenTextured::onStart() {
  update();
}

// After the frame's hooks, so a texture given during the frame shows in that frame's picture.
void ShowWhenTextured::onAfterFrame() {
  update();
}

void ShowWhenTextured::update() {
  auto* renderer = object().getComponent<MeshRenderer>();
  if (renderer == nullptr)
    return;
  const bool textured = renderer->material() && renderer->material()->mainTexture() != nullptr;
  if (renderer->enabled() != textured)
    renderer->setEnabled(textured);
}

}  // namespace orbek
