#pragma once

#include <SDL2/SDL_events.h>

#include "platform/core/Event.h"
#include "platform/input/DesktopStandIns.h"
#include "platform/scene/EngineSystem.h"

namespace orbek {

class Engine;

// Reads the player's input at the start of every frame, before any hook.
//
// When SDL's event subsystem is up (a window, or a test that pushes events) it polls every
// pending event and translates it: keys and mouse into Input, focus changes into the engine's
// pause and resume, a closed window into a quit request. With the desktop stand-ins switched
// on, the same events also drive the pretend phone's sensors and headset buttons. Finally
// Input takes up what was fed for this frame. Without SDL, only injected input is seen.
//
// This system is the only one that polls SDL's events; others that need raw events (window
// size, the simulated tracker) subscribe to sdlEvents().
class InputSystem : public EngineSystem {
 public:
  explicit InputSystem(Engine& engine);

  // Input is read before any other system's frame start.
  int systemOrder() const override { return -1000; }
  void beginFrame() override;

  // Off by default, so that headless runs and tests see only what they inject; the desktop
  // game switches them on, which captures the pointer for mouse look and starts listening to
  // game controllers. While they are on, the left mouse button is fed through them (Enter
  // holds it too); switching them off lets go of whatever they hold.
  void setStandInsEnabled(bool enabled);
  bool standInsEnabled() const { return standInsEnabled_; }
  DesktopStandIns& standIns() { return standIns_; }

  // Translates one event; beginFrame calls it for every polled event.
  void handleEvent(const SDL_Event& event);
  // Raised for every polled event, after it has been translated.
  Event<const SDL_Event&>& sdlEvents() { return sdlEvents_; }

 private:
  void translateInput(const SDL_Event& event);
  void translateWindow(const SDL_Event& event);
  void focusLost();
  void focusGained();

  Engine& engine_;
  DesktopStandIns standIns_;
  bool standInsEnabled_ = false;
  Event<const SDL_Event&> sdlEvents_;
};

}  // namespace orbek
