#pragma once

#include <memory>

#include "platform/bodytracking/ColorFrame.h"
#include "platform/bodytracking/TrackerModule.h"

namespace orbek::bt {

// The tracker's module for the colour image: OnUpdateEvent carries a ColorFrame per sensor frame.
class ColorSensor final : public TrackerModule<ColorFrame> {
 public:
  // A new module of the open tracker. Throws TrackerException when the tracker is not
  // initialised (or the runtime refuses the module).
  static std::shared_ptr<ColorSensor> Create();

 private:
  ColorSensor() = default;
};

}  // namespace orbek::bt
