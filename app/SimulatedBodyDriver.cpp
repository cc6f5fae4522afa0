/*
 * Passes SDL key and mouse events from the input system to the simulated sensor's controls, and
 * gives up the captured pointer while those controls aim. The subscription lasts as long as the
 * object.
 */
#include "SimulatedBodyDriver.h"

#include "platform/bodytracking/SimulatedSensor.h"
#include "platform/input/InputSystem.h"

namespace orbek {

SimulatedBodyDriver::SimulatedBodyDriver(bt::SimulatedSensor& sensor, InputSystem& input)
    : controls_(sensor), input_(input) {
  // The handler captures this, so the destructor must remove it; input has to outlive the driver.
  input_.sdlEvents().subscribe(this, [this](const SDL_Event& event) { handleEvent(event); });
}

SimulatedBodyDriver::~SimulatedBodyDriver() {
  input_.sdlEvents().unsubscribe(this);
}

void SimulatedBodyDriver::handleEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_KEYDOWN:
      // Held keys repeat their down event; only the first press counts.
      if (event.key.repeat == 0)
        controls_.keyDown(event.key.keysym.sym);
      break;
    case SDL_KEYUP:
      controls_.keyUp(event.key.keysym.sym);
      break;
    case SDL_MOUSEBUTTONDOWN:
      if (event.button.button == SDL_BUTTON_RIGHT)
        controls_.mouseButtonDown(bt::SimulatedSensorControls::MouseButton::Right);
      break;
    case SDL_MOUSEMOTION:
      controls_.mouseMoved(static_cast<float>(event.motion.xrel),
                           static_cast<float>(event.motion.yrel));
      break;
    default:
      break;
  }
  // Acts only when aiming changes, so other events leave the player's own pointer choice alone.
  if (controls_.aiming() != wasAiming_) {
    wasAiming_ = controls_.aiming();
    input_.standIns().setPointerCaptured(!wasAiming_);
  }
}

}  // namespace orbek
