#pragma once

#include "platform/core/Event.h"
#include "platform/scene/ActionList.h"
#include "tracking/TrackingInitState.h"

namespace orbek {

// Raised by the tracking manager with the result of its tracking start-up; the scene decides
// who listens (a "no sensor" notice, the calibration view). Code subscribes as to any event;
// scene data binds calls (the manager's "initEvent" field), which run after the code's
// handlers at every raise.
class InitEvent : public Event<TrackingInitState> {
 public:
  void raise(TrackingInitState state) const {
    Event<TrackingInitState>::raise(state);
    sceneCalls.invoke();
  }

  ActionList sceneCalls;
};

}  // namespace orbek
