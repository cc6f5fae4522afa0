/*
 * Turns SDL key symbols into KeyCode values: letters, digits and F1 to F12 by their distance from
 * the start of their run, the other known keys one by one in a switch.
 */
#include "platform/input/SdlKeyMap.h"

namespace orbek {
namespace {

// Nothing is range-checked here: the caller tests the range, and the KeyCode entries must keep the
// same unbroken order as SDL's. SDLK_c is 2 past SDLK_a, so it gives A + 2, which is C.
KeyCode offset(KeyCode first, int steps) {
  return static_cast<KeyCode>(static_cast<int>(first) + steps);
}

}  // namespace

KeyCode SdlKeyMap::toKeyCode(SDL_Keycode key) {
  if (key >= SDLK_a && key <= SDLK_z)
    return offset(KeyCode::A, key - SDLK_a);
  // Top-row digits only; keypad digits have symbols of their own and end as None.
  if (key >= SDLK_0 && key <= SDLK_9)
    return offset(KeyCode::Alpha0, key - SDLK_0);
  if (key >= SDLK_F1 && key <= SDLK_F12)
    return offset(KeyCode::F1, key - SDLK_F1);
  switch (key) {
    case SDLK_UP:
      return KeyCode::UpArrow;
    case SDLK_DOWN:
      return KeyCode::DownArrow;
    case SDLK_LEFT:
      return KeyCode::LeftArrow;
    case SDLK_RIGHT:
      return KeyCode::RightArrow;
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:  // the Back key of an Android phone
      return KeyCode::Escape;
    case SDLK_RETURN:
      return KeyCode::Return;
    case SDLK_KP_ENTER:
      return KeyCode::KeypadEnter;
    case SDLK_SPACE:
      return KeyCode::Space;
    case SDLK_TAB:
      return KeyCode::Tab;
    case SDLK_BACKSPACE:
      return KeyCode::Backspace;
    case SDLK_DELETE:
      return KeyCode::Delete;
    case SDLK_INSERT:
      return KeyCode::Insert;
    case SDLK_HOME:
      return KeyCode::Home;
    case SDLK_END:
      return KeyCode::End;
    case SDLK_PAGEUP:
      return KeyCode::PageUp;
    case SDLK_PAGEDOWN:
      return KeyCode::PageDown;
    case SDLK_LSHIFT:
      return KeyCode::LeftShift;
    case SDLK_RSHIFT:
      return KeyCode::RightShift;
    case SDLK_LCTRL:
      return KeyCode::LeftControl;
    case SDLK_RCTRL:
      return KeyCode::RightControl;
    case SDLK_LALT:
      return KeyCode::LeftAlt;
    case SDLK_RALT:
      return KeyCode::RightAlt;
    default:
      // Input::injectKey drops None, so such a key feeds nothing.
      return KeyCode::None;
  }
}

}  // namespace orbek
