#pragma once

#include <memory>

#include "platform/bodytracking/HandTrackerData.h"
#include "platform/bodytracking/TrackerModule.h"

namespace orbek::bt {

// The tracker's module for the users' hands: OnUpdateEvent carries a HandTrackerData per sensor
// frame.
class HandTracker final : public TrackerModule<HandTrackerData> {
 public:
  // A new module of the open tracker. Throws TrackerException when the tracker is not
  // initialised (or the runtime refuses the module).
  static std::shared_ptr<HandTracker> Create();

 private:
  HandTracker() = default;
};

}  // namespace orbek::bt
