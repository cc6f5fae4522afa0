#pragma once

#include <cstddef>
#include <cstdint>

namespace orbek {

// The keys the game and the desktop controls read, by what is printed on them (the keyboard
// layout decides which physical key that is).
enum class KeyCode : uint8_t {
  None,
  // clang-format off
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
  // clang-format on
  UpArrow,
  DownArrow,
  LeftArrow,
  RightArrow,
  Escape,  // also the phone's Back key
  Return,
  KeypadEnter,
  Space,
  Tab,
  Backspace,
  Delete,
  Insert,
  Home,
  End,
  PageUp,
  PageDown,
  LeftShift,
  RightShift,
  LeftControl,
  RightControl,
  LeftAlt,
  RightAlt,
  // clang-format off
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  // clang-format on
  Count
};

inline constexpr size_t kKeyCodeCount = static_cast<size_t>(KeyCode::Count);

}  // namespace orbek
