/*
 * Runs the render, scene and input registrations first, then adds Graphic's reset function to the
 * list that ClassState keeps.
 */
#include "platform/ui/UiClassState.h"

#include "platform/core/ClassState.h"
#include "platform/input/InputClassState.h"
#include "platform/render/RenderClassState.h"
#include "platform/scene/SceneClassState.h"
#include "platform/ui/Graphic.h"

namespace orbek {

void registerUiClassState() {
  registerRenderClassState();
  registerSceneClassState();
  registerInputClassState();
  ClassState::add(&Graphic::resetClassState);
}

}  // namespace orbek
