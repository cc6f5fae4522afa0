#pragma once

#include <memory>

#include "platform/bodytracking/GestureData.h"
#include "platform/bodytracking/TrackerModule.h"

namespace orbek::bt {

// The tracker's module for the gestures recognised since its last update (often none):
// OnUpdateEvent carries a GestureData per sensor frame.
class GestureRecognizer final : public TrackerModule<GestureData> {
 public:
  // A new module of the open tracker. Throws TrackerException when the tracker is not
  // initialised (or the runtime refuses the module).
  static std::shared_ptr<GestureRecognizer> Create();

 private:
  GestureRecognizer() = default;
};

}  // namespace orbek::bt
