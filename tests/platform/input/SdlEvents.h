/*
 * Queues synthetic SDL events for the code under test to poll. Each helper zero-fills an
 * SDL_Event, sets its type and the fields its arguments cover, and hands it to push, so events
 * come out in call order and fields left alone, such as the window id, read as zero. The helpers
 * are static because the queue is SDL's own global one, yet an object of the class must be alive
 * while they are used.
 */
#pragma once

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

namespace orbek::testing {

// Starts SDL's event queue alone (no window, no devices) so tests can push synthetic events
// for the input system to poll, and shuts it down again.
class SdlEventQueue {
 public:
  SdlEventQueue() { EXPECT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError(); }
  ~SdlEventQueue() { SDL_Quit(); }
  SdlEventQueue(const SdlEventQueue&) = delete;
  SdlEventQueue& operator=(const SdlEventQueue&) = delete;

  // SDL copies the event into its queue, so the parameter may go out of scope at once.
  // SDL_PushEvent gives 0 for an event that a filter dropped and a negative number on failure;
  // both fail here.
  static void push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }

  static void key(SDL_Keycode sym, bool down, bool repeat = false) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.repeat = repeat ? 1 : 0;
    e.key.keysym.sym = sym;
    push(e);
  }

  static void mouseButton(Uint8 button, bool down, int x = 0, int y = 0) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = button;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = x;
    e.button.y = y;
    push(e);
  }

  static void mouseMotion(int x, int y, int xrel, int yrel) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    e.motion.xrel = xrel;
    e.motion.yrel = yrel;
    push(e);
  }

  static void window(SDL_WindowEventID id) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = static_cast<Uint8>(id);
    push(e);
  }

  static void of(Uint32 type) {
    SDL_Event e{};
    e.type = type;
    push(e);
  }

  static void controllerGyro(float x, float y, float z) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERSENSORUPDATE;
    e.csensor.sensor = SDL_SENSOR_GYRO;
    e.csensor.data[0] = x;
    e.csensor.data[1] = y;
    e.csensor.data[2] = z;
    push(e);
  }
};

}  // namespace orbek::testing
