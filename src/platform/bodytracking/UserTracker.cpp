/*
 * Creates a user tracker module through its private constructor and attaches it before returning
 * it.
 */
#include "platform/bodytracking/UserTracker.h"

#include "platform/bodytracking/Tracker.h"

namespace orbek::bt {

std::shared_ptr<UserTracker> UserTracker::Create() {
  std::shared_ptr<UserTracker> module(new UserTracker);
  Tracker::attachModule(module);
  return module;
}

}  // namespace orbek::bt
