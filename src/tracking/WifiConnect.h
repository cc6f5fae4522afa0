#pragma once

#include <cstdint>

namespace orbek {

// How the tracking runtime reaches the sensor: on this phone, or a sensor box over Wi-Fi.
enum class WifiConnect : int32_t {
  none = 0,
  HeadsetBox = 1,
  TvBox = 2,
};

}  // namespace orbek
