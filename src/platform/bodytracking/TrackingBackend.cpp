/*
 * Holds one injected failure message per kind of call behind its own mutex; setting a kind again
 * replaces the message.
 */
#include "platform/bodytracking/TrackingBackend.h"

namespace orbek::bt {

void TrackingBackend::failCalls(TrackerCall call, std::string message) {
  std::lock_guard lock(failuresMutex_);
  failures_[call] = std::move(message);
}

void TrackingBackend::clearFailures() {
  std::lock_guard lock(failuresMutex_);
  failures_.clear();
}

std::optional<std::string> TrackingBackend::failureFor(TrackerCall call) const {
  std::lock_guard lock(failuresMutex_);
  auto found = failures_.find(call);
  if (found == failures_.end())
    return std::nullopt;
  // A copy, so a concurrent clearFailures cannot invalidate what the caller holds.
  return found->second;
}

}  // namespace orbek::bt
