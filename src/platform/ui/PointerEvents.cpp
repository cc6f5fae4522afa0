/*
 * Passes each pointer hook on to the action list bound in scene data and then to the event for
 * code, so a handler in code sees what the actions have already changed.
 */
#include "platform/ui/PointerEvents.h"

#include "platform/scene/TypeBuilder.h"

namespace orbek {

void PointerEvents::onPointerEnter() {
  enterActions_.invoke();
  entered.raise();
}

void PointerEvents::onPointerExit() {
  exitActions_.invoke();
  exited.raise();
}

void PointerEvents::onPointerClick() {
  clickActions_.invoke();
  clicked.raise();
}

void PointerEvents::reflect(TypeBuilder<PointerEvents>& t) {
  t.field("onPointerEnter", &PointerEvents::enterActions_);
  t.field("onPointerExit", &PointerEvents::exitActions_);
  t.field("onPointerClick", &PointerEvents::clickActions_);
}

}  // namespace orbek
