#pragma once

#include <SDL2/SDL_events.h>

#include "platform/bodytracking/SimulatedSensorControls.h"

namespace orbek {

class InputSystem;
namespace bt {
class SimulatedSensor;
}

// On the desktop, keys and the mouse pose the simulated person of `--tracker sim`. While the
// right arm is being aimed the pointer is let go, so the mouse turns the arm and not the head.
class SimulatedBodyDriver {
 public:
  SimulatedBodyDriver(bt::SimulatedSensor& sensor, InputSystem& input);
  ~SimulatedBodyDriver();
  SimulatedBodyDriver(const SimulatedBodyDriver&) = delete;
  SimulatedBodyDriver& operator=(const SimulatedBodyDriver&) = delete;

  void handleEvent(const SDL_Event& event);
  // One line about the person's pose for the on-screen hint.
  std::string status() const { return controls_.status(); }

 private:
  bt::SimulatedSensorControls controls_;
  InputSystem& input_;
  bool wasAiming_ = false;
};

}  // namespace orbek
