/*
 * Hands out gesture modules already attached to the tracker; an exception from attaching leaves no
 * module behind.
 */
#include "platform/bodytracking/GestureRecognizer.h"

#include "platform/bodytracking/Tracker.h"

namespace orbek::bt {

std::shared_ptr<GestureRecognizer> GestureRecognizer::Create() {
  std::shared_ptr<GestureRecognizer> module(new GestureRecognizer);
  Tracker::attachModule(module);
  return module;
}

}  // namespace orbek::bt
