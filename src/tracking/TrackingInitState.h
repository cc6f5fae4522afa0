#pragma once

#include <cstdint>

namespace orbek {

// The answer of the tracking libraries' Android start-up. The values 1 to 4 are the error ids
// the tracking runtime's Java side reports.
enum class TrackingInitState : int32_t {
  INIT_OK = 0,
  INIT_TRACKING_MANAGER_NOT_INSTALLED = 1,
  INIT_TRACKING_RESOURCES_NOT_INSTALLED = 2,
  INIT_TRACKING_SERVICE_ERROR = 3,
  INIT_TRACKING_NOT_SUPPORTED = 4,
};

}  // namespace orbek
