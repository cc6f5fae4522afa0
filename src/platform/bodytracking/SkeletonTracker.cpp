/*
 * Creates skeleton modules and registers them with the tracker; if registration throws, the new
 * module is destroyed.
 */
#include "platform/bodytracking/SkeletonTracker.h"

#include "platform/bodytracking/Tracker.h"

namespace orbek::bt {

std::shared_ptr<SkeletonTracker> SkeletonTracker::Create() {
  std::shared_ptr<SkeletonTracker> module(new SkeletonTracker);
  Tracker::attachModule(module);
  return module;
}

}  // namespace orbek::bt
