/*
 * Runs the scene and app registrations, then adds Input's reset to ClassState, so one call
 * registers all three.
 */
#include "platform/input/InputClassState.h"

#include "platform/app/AppClassState.h"
#include "platform/core/ClassState.h"
#include "platform/input/Input.h"
#include "platform/scene/SceneClassState.h"

namespace orbek {

void registerInputClassState() {
  registerSceneClassState();
  registerAppClassState();
  ClassState::add(&Input::resetClassState);
}

}  // namespace orbek
