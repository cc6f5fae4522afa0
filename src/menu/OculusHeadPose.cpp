/*
 * Turns the node with the headset each frame and, when a render system exists, keeps it attached
 * there from start to destruction.
 */
#include "menu/OculusHeadPose.h"

#include "platform/render/RenderSystem.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Node.h"
#include "platform/scene/TypeBuilder.h"
#include "platform/xr/HeadsetTracking.h"

namespace orbek {

void OculusHeadPose::onStart() {
  if (auto* render = engine().findSystem<RenderSystem>())
    drawnHead_.attach(*render, node(), [this] { return isActiveAndEnabled(); });
}

void OculusHeadPose::onDestroy() {
  // The callback given to attach captures this component, so it must not outlive it.
  drawnHead_.detach();
}

void OculusHeadPose::onFrame() {
  node().setLocalRotation(HeadsetTracking::centerEyeLocalRotation());
}

void OculusHeadPose::reflect(TypeBuilder<OculusHeadPose>& t) {
  t.disallowMultiple();
}

}  // namespace orbek
