#pragma once

#include <bitset>
#include <cstddef>

namespace orbek {

// Held, went-down and went-up states of a set of buttons (keys, mouse buttons, headset
// buttons) as a frame sees them.
//
// Presses and releases are fed as they happen; beginFrame turns what was fed since the last
// frame into this frame's states. A press that is released again before the frame starts
// still counts: that frame sees it go down and up (and not held), so a quick tap is never lost.
template <size_t N>
class ButtonSet {
 public:
  // A button goes down or up now; feeding the state it already has changes nothing.
  void feed(size_t button, bool down) {
    if (button >= N || fedHeld_[button] == down)
      return;
    fedHeld_[button] = down;
    if (down)
      pressedSinceFrame_[button] = true;
    else
      releasedSinceFrame_[button] = true;
  }

  // Every held button goes up (the window lost the keyboard and mouse).
  void releaseAll() {
    releasedSinceFrame_ |= fedHeld_;
    fedHeld_.reset();
  }

  void beginFrame() {
    held_ = fedHeld_;
    down_ = pressedSinceFrame_;
    up_ = releasedSinceFrame_;
    pressedSinceFrame_.reset();
    releasedSinceFrame_.reset();
  }

  bool held(size_t button) const { return button < N && held_[button]; }
  bool down(size_t button) const { return button < N && down_[button]; }
  bool up(size_t button) const { return button < N && up_[button]; }
  // The state as last fed, before the frame takes it up.
  bool fedHeld(size_t button) const { return button < N && fedHeld_[button]; }

 private:
  std::bitset<N> fedHeld_;
  std::bitset<N> pressedSinceFrame_;
  std::bitset<N> releasedSinceFrame_;
  std::bitset<N> held_;
  std::bitset<N> down_;
  std::bitset<N> up_;
};

}  // namespace orbek
