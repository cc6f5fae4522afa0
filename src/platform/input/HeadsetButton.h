#pragma once

#include <cstddef>
#include <cstdint>

namespace orbek {

// The buttons of a phone headset and its controller that the game reads.
enum class HeadsetButton : uint8_t {
  Back,       // the headset's Back button (a long press belongs to the headset's own menu)
  Primary,    // the controller's primary button, the headset's touch pad
  DpadRight,  // the controller's D-pad, right
  Count
};

inline constexpr size_t kHeadsetButtonCount = static_cast<size_t>(HeadsetButton::Count);

}  // namespace orbek
