/*
 * Runs the scene and input registrations first, then hands ClassState the reset functions of
 * HeadsetTracking and XRSettings as pointers, without calling them here.
 */
#include "platform/xr/XrClassState.h"

#include "platform/core/ClassState.h"
#include "platform/input/InputClassState.h"
#include "platform/scene/SceneClassState.h"
#include "platform/xr/HeadsetTracking.h"
#include "platform/xr/XRSettings.h"

namespace orbek {

void registerXrClassState() {
  registerSceneClassState();
  registerInputClassState();
  ClassState::add(&HeadsetTracking::resetClassState);
  ClassState::add(&XRSettings::resetClassState);
}

}  // namespace orbek
