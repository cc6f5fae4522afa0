#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Button.h"

namespace orbek::testing {

// Clicks a UI button from inside the next frame, as the pointer does: a click that loads a
// scene then replaces it at the frame's end, not under the button's own feet.
struct ClickInFrame : Component {
  Button* button = nullptr;
  bool* clicked = nullptr;  // the caller's: the clicker may go with the scene it replaces
  void onFrame() override {
    if (button != nullptr)
      *clicked = button->click();
    button = nullptr;
  }
};

// Whether the click went through.
inline bool clickInFrame(Engine& engine, Button& button, float frameSeconds) {
  bool clicked = false;
  auto* clicker = engine.createObject("Clicker").addComponent<ClickInFrame>();
  clicker->button = &button;
  clicker->clicked = &clicked;
  engine.advanceFrame(frameSeconds);
  return clicked;
}

}  // namespace orbek::testing
