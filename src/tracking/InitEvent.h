#pragma once

#include <array>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "platform/core/Event.h"
#include "platform/scene/ActionList.h"
#include "tracking/TrackingInitState.h"

namespace orbek {

class ReferenceResolver;

// Raised by the tracking manager with the result of its tracking start-up; the scene decides
// who listens (a "no sensor" notice, the calibration view). Code subscribes as to any event and
// gets the state; scene data binds calls (the manager's "initEvent" field), which run after the
// code's handlers at every raise. A scene binds them either as one list run for every state, or
// by state, so that a notice meant for a failure never shows when the sensor did start:
//   {"INIT_OK": [...], "anyFailure": [...], "INIT_TRACKING_NOT_SUPPORTED": [...], "any": [...]}
// On a raise the calls of "any" run first, then those of "anyFailure" (any state but INIT_OK),
// then those bound to the state itself.
class InitEvent : public Event<TrackingInitState> {
 public:
  static constexpr const char* kAnyKey = "any";
  static constexpr const char* kAnyFailureKey = "anyFailure";
  static constexpr int kStateCount = 5;

  void raise(TrackingInitState state) const;

  // Calls of every raise.
  ActionList sceneCalls;
  // Calls of every state but INIT_OK.
  ActionList failureCalls;
  // Calls of one state, indexed by its value.
  std::array<ActionList, kStateCount> stateCalls;

  // Scene data form (above); throws FieldError.
  void readSceneCalls(const nlohmann::json& value, ReferenceResolver& references);
  nlohmann::json sceneCallsJson() const;

  // "INIT_OK", "INIT_TRACKING_SERVICE_ERROR", ...
  static const char* stateName(TrackingInitState state);
};

}  // namespace orbek
