/*
 * Polls the Back button and Escape every frame and runs the action set in buttonEvents through
 * Logic. In Oculus mode onFrame starts and ends the timing of a press with the press flag, while
 * onPhysicsStep does the counting in t.
 */
#include "menu/AndroidInput.h"

#include "platform/app/Application.h"
#include "platform/input/Input.h"
#include "platform/scene/TypeBuilder.h"
#include "settings/LoadControl.h"
#include "settings/ORBEKSittings.h"

namespace orbek {

void AndroidInput::onFrame() {
  if (backWentDown()) {
    if (ORBEKSittings::Oculus())
      press = true;
    else
      Logic();
  }
  if (backWentUp() && ORBEKSittings::Oculus()) {
    const int32_t a = t;
    press = false;
    // A press of 35 counted steps still acts and one of 36 does not. The count is cleared either
    // way, so the next press starts from zero.
    if (a <= kLongestShortPress)
      Logic();
    t = 0;
  }
}

void AndroidInput::onPhysicsStep() {
  if (press)
    ++t;
}

void AndroidInput::Logic() {
  switch (buttonEvents) {
    case ButtonEvents::loadMenu:
      LoadControl::LoadMenu();
      break;
    case ButtonEvents::exit:
      Application::requestQuit();
      break;
    case ButtonEvents::none:
      break;
  }
}

bool AndroidInput::backWentDown() {
  return Input::getHeadsetButtonDown(HeadsetButton::Back) || Input::getKeyDown(KeyCode::Escape);
}

bool AndroidInput::backWentUp() {
  return Input::getHeadsetButtonUp(HeadsetButton::Back) || Input::getKeyUp(KeyCode::Escape);
}

void AndroidInput::reflect(TypeBuilder<AndroidInput>& t) {
  t.field("buttonEvents", &AndroidInput::buttonEvents);
  t.operation("Logic", &AndroidInput::Logic);
}

}  // namespace orbek
