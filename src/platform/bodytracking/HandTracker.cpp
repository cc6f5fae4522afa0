/*
 * Makes a hand module and attaches it to the tracker, sharing ownership with the caller.
 */
#include "platform/bodytracking/HandTracker.h"

#include "platform/bodytracking/Tracker.h"

namespace orbek::bt {

std::shared_ptr<HandTracker> HandTracker::Create() {
  std::shared_ptr<HandTracker> module(new HandTracker);
  Tracker::attachModule(module);
  return module;
}

}  // namespace orbek::bt
