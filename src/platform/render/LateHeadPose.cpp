/*
 * Swaps a node's local rotation in the render system's before-draw event and puts it back in the
 * after-draw event, with drawingLate_ telling the second step whether the first one took place.
 */
#include "platform/render/LateHeadPose.h"

#include "platform/render/RenderSystem.h"
#include "platform/scene/Node.h"
#include "platform/xr/HeadsetTracking.h"

namespace orbek {

void LateHeadPose::attach(RenderSystem& render, Node& head, std::function<bool()> applies) {
  // Attaching again drops the earlier subscriptions first, so one draw is not handled twice.
  detach();
  render_ = &render;
  head_ = &head;
  applies_ = std::move(applies);
  render.beforeDraw().subscribe(this, [this] { drawLate(); });
  render.afterDraw().subscribe(this, [this] { restore(); });
}

void LateHeadPose::detach() {
  if (!render_)
    return;
  // Must run while head_ is still set, in case detaching falls between the two events.
  restore();
  render_->beforeDraw().unsubscribeAll(this);
  render_->afterDraw().unsubscribeAll(this);
  render_ = nullptr;
  head_ = nullptr;
}

void LateHeadPose::drawLate() {
  if (!applies_())
    return;
  framePose_ = head_->localRotation();
  drawingLate_ = true;
  head_->setLocalRotation(
      HeadsetTracking::predictedCenterEyeLocalRotation(render_->expectedPresentSeconds()));
}

void LateHeadPose::restore() {
  // When applies_ declined, framePose_ holds an older frame's rotation and must not be written
  // back.
  if (!drawingLate_)
    return;
  drawingLate_ = false;
  head_->setLocalRotation(framePose_);
}

}  // namespace orbek
