/*
 * Makes a colour module and attaches it to the tracker before the caller receives it.
 */
#include "platform/bodytracking/ColorSensor.h"

#include "platform/bodytracking/Tracker.h"

namespace orbek::bt {

std::shared_ptr<ColorSensor> ColorSensor::Create() {
  std::shared_ptr<ColorSensor> module(new ColorSensor);
  Tracker::attachModule(module);
  return module;
}

}  // namespace orbek::bt
