#pragma once

#include <SDL2/SDL_keycode.h>

#include "platform/input/KeyCode.h"

namespace orbek {

// Which of the game's keys an SDL key is, by the symbol the keyboard layout gives it.
class SdlKeyMap {
 public:
  // KeyCode::None for keys the game does not know.
  static KeyCode toKeyCode(SDL_Keycode key);
};

}  // namespace orbek
