#pragma once

#include <memory>

#include "platform/bodytracking/TrackerModule.h"
#include "platform/bodytracking/UserFrame.h"

namespace orbek::bt {

// The tracker's module for the user mask and the floor: OnUpdateEvent carries a UserFrame per
// sensor frame.
class UserTracker final : public TrackerModule<UserFrame> {
 public:
  // A new module of the open tracker. Throws TrackerException when the tracker is not
  // initialised (or the runtime refuses the module).
  static std::shared_ptr<UserTracker> Create();

 private:
  UserTracker() = default;
};

}  // namespace orbek::bt
