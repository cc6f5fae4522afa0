#pragma once

#include <memory>

#include "platform/bodytracking/SkeletonData.h"
#include "platform/bodytracking/TrackerModule.h"

namespace orbek::bt {

// The tracker's module for the users' skeletons: OnUpdateEvent carries a SkeletonData per sensor
// frame.
class SkeletonTracker final : public TrackerModule<SkeletonData> {
 public:
  // A new module of the open tracker. Throws TrackerException when the tracker is not
  // initialised (or the runtime refuses the module).
  static std::shared_ptr<SkeletonTracker> Create();

 private:
  SkeletonTracker() = default;
};

}  // namespace orbek::bt
