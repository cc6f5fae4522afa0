/*
 * Keeps a button's state and tints its target graphic to match. Setters and pointer events change
 * the state and end in refreshTint(), while pointer clicks and the reflected operation both go
 * through click(), which runs nothing unless canClick() agrees.
 */
#include "platform/ui/Button.h"

#include "platform/scene/TypeBuilder.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"

namespace orbek {

void Button::setInteractable(bool interactable) {
  interactable_ = interactable;
  refreshTint();
}

void Button::setHighlighted(bool highlighted) {
  highlighted_ = highlighted;
  refreshTint();
}

void Button::setTargetGraphic(Graphic* graphic) {
  target_ = graphic;
  refreshTint();
}

void Button::setNormalColor(const Color& color) {
  normal_ = color;
  refreshTint();
}

void Button::setHighlightedColor(const Color& color) {
  highlightedColor_ = color;
  refreshTint();
}

void Button::setDisabledColor(const Color& color) {
  disabled_ = color;
  refreshTint();
}

const Color& Button::stateColor() const {
  // Disabled wins over highlighted; the highlight flag is kept, so its colour returns once the
  // button is interactable again.
  if (!interactable_)
    return disabled_;
  return highlighted_ ? highlightedColor_ : normal_;
}

bool Button::canClick() const {
  return isActiveAndEnabled() && interactable_ && CanvasGroup::allowsInteraction(node());
}

bool Button::click() {
  if (!canClick())
    return false;
  // Calls bound in scene data run before the handlers subscribed in code.
  clickActions_.invoke();
  onClick.raise();
  return true;
}

void Button::onEnable() {
  // Reflected fields are written straight into the members, past the setters, so the tint is
  // brought up to date here.
  refreshTint();
}

// A pointer that leaves while the button is off never tells it, so it starts afresh.
void Button::onDisable() {
  if (highlighted_)
    setHighlighted(false);
}

void Button::onPointerEnter() {
  setHighlighted(true);
}

void Button::onPointerExit() {
  setHighlighted(false);
}

void Button::onPointerClick() {
  click();
}

void Button::refreshTint() {
  // Without a target the state still changes; setTargetGraphic() applies it later.
  if (target_)
    target_->setTint(stateColor());
}

void Button::reflect(TypeBuilder<Button>& t) {
  t.field("interactable", &Button::interactable_);
  t.field("targetGraphic", &Button::target_);
  t.field("normalColor", &Button::normal_);
  t.field("highlightedColor", &Button::highlightedColor_);
  t.field("disabledColor", &Button::disabled_);
  // The scene name "onClick" fills the action list, not the event member of that name.
  t.field("onClick", &Button::clickActions_);
  t.operation("click", &Button::click);
}

}  // namespace orbek
