/*
 * Eases two rectangles between a small and a large size: the hover calls set the direction, and
 * onFrame resizes until a shared flag is cleared. A separate count of physics steps can end a
 * hover through the same StartLeave that a leaving pointer uses. Either direction can interrupt
 * the other, since each step starts from the current size.
 */
#include "menu/VR_ScalerButton.h"

#include "menu/CamPlatformManager.h"
#include "platform/core/Maths.h"
#include "platform/core/Time.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/TypeBuilder.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIRect.h"
#include "settings/ORBEKData.h"

namespace orbek {

namespace {
// Longest hover life of a scaling button, in seconds.
constexpr uint32_t kMaxHoverSeconds = 3600;
// The animation ends when the width is this close to the target.
constexpr double kSizeTolerance = 0.5;
}  // namespace

void VR_ScalerButton::StartHover() {
  if (TimeLife) {
    // A new hover restarts the count, so the life runs from the latest one.
    _t = 0;
    work = true;
  }
  scaleShow = true;
  animationWork = true;
  if (Text)
    Text->setActive(true);
}

void VR_ScalerButton::StartLeave() {
  scaleShow = false;
  if (Text)
    Text->setActive(false);
  animationWork = true;
}

void VR_ScalerButton::RectangleTransformScale(UIRect* rect, const glm::vec2& size, bool toMin) {
  if (rect == nullptr)
    return;
  // Each step covers part of the remaining gap, so the size closes in ever more slowly; the
  // tolerance below decides when that is near enough.
  rect->setSize(math::lerp(rect->size(), size, Time::deltaTime() * smthAnimate));
  const double width = rect->width();
  // Only the width is tested. Growing to 200, a width of 199.6 has arrived, since 200.1 exceeds
  // 200; a width past the target counts too.
  const bool arrived = toMin ? width - kSizeTolerance < static_cast<double>(size.x)
                             : width + kSizeTolerance > static_cast<double>(size.x);
  if (arrived)
    animationWork = false;
}

void VR_ScalerButton::onFrame() {
  if (!animationWork)
    return;
  // Either rectangle's step may end the animation; the second still takes its step.
  if (scaleShow) {
    RectangleTransformScale(BaseButton, MaxSizeBase, false);
    RectangleTransformScale(Background, MaxSizeBack, false);
  } else {
    RectangleTransformScale(BaseButton, MinSizeBase, true);
    RectangleTransformScale(Background, MinSizeBack, true);
  }
}

void VR_ScalerButton::onPhysicsStep() {
  if (!TimeLife || !work)
    return;
  // With timeLife 4 the limit is 200: that many steps are counted, and the next one starts the
  // shrink.
  if (_t >= timeLife * kStepsPerSecond) {
    work = false;
    StartLeave();
    return;
  }
  ++_t;
}

void VR_ScalerButton::Set_On_Off_VR() {
  ORBEKData::vrMode(!ORBEKData::vrMode());
  // Reads the choice back after storing it, so the rig gets the flipped value.
  CamPlatformManager::VRMode(ORBEKData::vrMode());
}

void VR_ScalerButton::reflect(TypeBuilder<VR_ScalerButton>& t) {
  t.field("Background", &VR_ScalerButton::Background);
  t.field("BaseButton", &VR_ScalerButton::BaseButton);
  t.field("MaxSizeBack", &VR_ScalerButton::MaxSizeBack);
  t.field("MinSizeBack", &VR_ScalerButton::MinSizeBack);
  t.field("MaxSizeBase", &VR_ScalerButton::MaxSizeBase);
  t.field("MinSizeBase", &VR_ScalerButton::MinSizeBase);
  t.field("Text", &VR_ScalerButton::Text);
  t.field("smthAnimate", &VR_ScalerButton::smthAnimate);
  t.field("TimeLife", &VR_ScalerButton::TimeLife);
  // The upper bound of 3600 s makes 180000 steps, well inside uint32_t when onPhysicsStep
  // multiplies.
  t.field("timeLife", &VR_ScalerButton::timeLife).range(0u, kMaxHoverSeconds);
  t.operation("StartHover", &VR_ScalerButton::StartHover);
  t.operation("OnHover", &VR_ScalerButton::OnHover);
  t.operation("StartLeave", &VR_ScalerButton::StartLeave);
  t.operation("OnLeave", &VR_ScalerButton::OnLeave);
  t.operation("Set_On_Off_VR", &VR_ScalerButton::Set_On_Off_VR);
}

}  // namespace orbek
