/*
 * Delivers no frames: the constructor settles whether a start-up responder exists, attach and
 * detach act on that choice, and open always throws.
 */
#include "platform/bodytracking/NoTrackingBackend.h"

#include <stdexcept>

#include "platform/app/JavaBridge.h"
#include "platform/bodytracking/TrackerException.h"

namespace orbek::bt {

NoTrackingBackend::NoTrackingBackend(int startupFailureId, double startupDelaySeconds) {
  // Zero passes too and leaves startup_ null; -1 or 5 throws.
  if (startupFailureId < 0 || startupFailureId > 4)
    throw std::invalid_argument("tracking start-up failure id must be 1 to 4, got " +
                                std::to_string(startupFailureId));
  if (startupFailureId == 0)
    return;
  startup_ = std::make_unique<JavaStartupResponder>();
  startup_->setDelay(startupDelaySeconds);
  startup_->setFailureId(startupFailureId);
}

// Without a responder the class name is actively unregistered, so an earlier registration under it
// does not linger.
void NoTrackingBackend::attach() {
  if (startup_)
    startup_->registerClass();
  else
    JavaBridge::unregisterClass(JavaStartupResponder::kClassName);
}

void NoTrackingBackend::detach() {
  if (startup_)
    startup_->unregisterClass();
}

void NoTrackingBackend::open(TrackerMode) {
  throw TrackerException("Tracker.Init: no depth sensor (tracking back end \"none\")");
}

}  // namespace orbek::bt
