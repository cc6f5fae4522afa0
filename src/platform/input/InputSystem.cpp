#include "platform/input/InputSystem.h"

#include <SDL2/SDL.h>

#include "platform/app/Application.h"
#include "platform/app/Screen.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/input/SdlKeyMap.h"
#include "platform/scene/Engine.h"

namespace orbek {
namespace {

// Mouse buttons as the game numbers them: 0 left, 1 right, 2 middle; -1 for the others.
int gameMouseButton(Uint8 sdlButton) {
  switch (sdlButton) {
    case SDL_BUTTON_LEFT:
      return 0;
    case SDL_BUTTON_RIGHT:
      return 1;
    case SDL_BUTTON_MIDDLE:
      return 2;
    default:
      return -1;
  }
}

// SDL counts pixel rows from the top; the game counts them from the bottom.
glm::vec2 fromBottomLeft(Uint32 windowId, int x, int y) {
  int height = Screen::height();
  if (SDL_Window* window = SDL_GetWindowFromID(windowId))
    SDL_GetWindowSize(window, nullptr, &height);
  return {static_cast<float>(x), static_cast<float>(height - 1 - y)};
}

}  // namespace

InputSystem::InputSystem(Engine& engine) : engine_(engine) {}

void InputSystem::beginFrame() {
  if (SDL_WasInit(SDL_INIT_EVENTS) != 0) {
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
      handleEvent(event);
      sdlEvents_.raise(event);
    }
  }
  if (standInsEnabled_)
    standIns_.update(Time::unscaledDeltaTime());
  Input::beginFrame();
}

void InputSystem::setStandInsEnabled(bool enabled) {
  if (enabled == standInsEnabled_)
    return;
  standInsEnabled_ = enabled;
  if (enabled)
    standIns_.start();
  else
    standIns_.stop();
  standIns_.setPointerCaptured(enabled);
}

void InputSystem::handleEvent(const SDL_Event& event) {
  translateInput(event);
  translateWindow(event);
  if (standInsEnabled_)
    standIns_.handleEvent(event);
}

void InputSystem::translateInput(const SDL_Event& event) {
  switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      // Auto-repeat is not a new press.
      if (event.key.repeat == 0)
        Input::injectKey(SdlKeyMap::toKeyCode(event.key.keysym.sym), event.type == SDL_KEYDOWN);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      Input::injectMousePosition(
          fromBottomLeft(event.button.windowID, event.button.x, event.button.y));
      // With the stand-ins the left button is theirs: Enter holds it too.
      if (!(standInsEnabled_ && event.button.button == SDL_BUTTON_LEFT))
        Input::injectMouseButton(gameMouseButton(event.button.button),
                                 event.type == SDL_MOUSEBUTTONDOWN);
      break;
    case SDL_MOUSEMOTION:
      Input::injectMousePosition(
          fromBottomLeft(event.motion.windowID, event.motion.x, event.motion.y));
      break;
    default:
      break;
  }
}

void InputSystem::translateWindow(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      Application::requestQuit();
      break;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
        focusLost();
      else if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
        focusGained();
      else if (event.window.event == SDL_WINDOWEVENT_CLOSE)
        Application::requestQuit();
      break;
    // A phone sends the application to the background and brings it back.
    case SDL_APP_WILLENTERBACKGROUND:
      focusLost();
      break;
    case SDL_APP_DIDENTERFOREGROUND:
      focusGained();
      break;
    default:
      break;
  }
}

void InputSystem::focusLost() {
  // Releases happen elsewhere now and would never reach us: let go of everything held.
  Input::releaseAll();
  standIns_.releaseAll();
  Application::setFocused(false);
  Application::setPaused(true);
  engine_.pause();
}

void InputSystem::focusGained() {
  Application::setFocused(true);
  Application::setPaused(false);
  engine_.resume();
}

}  // namespace orbek
