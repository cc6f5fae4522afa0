#pragma once

#include <memory>

#include "platform/bodytracking/DepthFrame.h"
#include "platform/bodytracking/TrackerModule.h"

namespace orbek::bt {

// The tracker's module for the depth image: OnUpdateEvent carries a DepthFrame per sensor frame.
class DepthSensor final : public TrackerModule<DepthFrame> {
 public:
  // A new module of the open tracker. Throws TrackerException when the tracker is not
  // initialised (or the runtime refuses the module).
  static std::shared_ptr<DepthSensor> Create();

 private:
  DepthSensor() = default;
};

}  // namespace orbek::bt
