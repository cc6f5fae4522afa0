/*
 * Keeps an on/off state and a borrowed graphic that follows it. Clicks pass through the checks in
 * toggle, while setIsOn and setIsOnWithoutNotify skip them, so code can still change a box the
 * user cannot.
 */
#include "platform/ui/Toggle.h"

#include "platform/scene/TypeBuilder.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"

namespace orbek {

void Toggle::setIsOn(bool on) {
  assign(on, true);
}
void Toggle::setIsOnWithoutNotify(bool on) {
  assign(on, false);
}

bool Toggle::toggle() {
  if (!isActiveAndEnabled() || !interactable_ || !CanvasGroup::allowsInteraction(node()))
    return false;
  setIsOn(!isOn_);
  return true;
}

void Toggle::setCheckmark(Graphic* graphic) {
  checkmark_ = graphic;
  showCheckmark();
}

void Toggle::onEnable() {
  // Scene data can write isOn_ without going through assign, so the graphic is brought into line
  // here.
  showCheckmark();
}

void Toggle::onPointerClick() {
  toggle();
}

void Toggle::assign(bool on, bool notify) {
  const bool changed = on != isOn_;
  isOn_ = on;
  showCheckmark();
  // Raised last, so a handler already sees the new state and check mark.
  if (changed && notify)
    onValueChanged.raise(isOn_);
}

void Toggle::showCheckmark() {
  if (checkmark_)
    checkmark_->setEnabled(isOn_);
}

void Toggle::reflect(TypeBuilder<Toggle>& t) {
  t.field("isOn", &Toggle::isOn_);
  t.field("interactable", &Toggle::interactable_);
  t.field("checkmark", &Toggle::checkmark_);
  t.operation("toggle", &Toggle::toggle);
  t.operation("setIsOn", &Toggle::setIsOn);
}

}  // namespace orbek
