/*
 * Creates a depth module and attaches it to the tracker before the caller receives it.
 */
#include "platform/bodytracking/DepthSensor.h"

#include "platform/bodytracking/Tracker.h"

namespace orbek::bt {

std::shared_ptr<DepthSensor> DepthSensor::Create() {
  std::shared_ptr<DepthSensor> module(new DepthSensor);
  Tracker::attachModule(module);
  return module;
}

}  // namespace orbek::bt
