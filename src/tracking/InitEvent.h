#pragma once

#include "platform/core/Event.h"
#include "tracking/TrackingInitState.h"

namespace orbek {

// Raised by the tracking manager with the result of its tracking start-up; the scene decides
// who listens (a "no sensor" notice, the calibration view).
class InitEvent : public Event<TrackingInitState> {};

}  // namespace orbek
