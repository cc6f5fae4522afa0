#pragma once

#include <cstdint>

namespace orbek::bt {

// How Tracker::Init reaches the sensor: RELEASE runs the runtime on this device, DEBUG the
// wireless client that reads a sensor box at the address in the config store
// ("Settings.IPAddress").
enum class TrackerMode : int32_t {
  RELEASE = 0,
  DEBUG = 1,
};

}  // namespace orbek::bt
