#include "tracking/TrackingCallback.h"

#include <atomic>

#include "platform/core/Log.h"
#include "tracking/TrackingLoader.h"

namespace orbek {
namespace {

// The runtime reports ids 1 to 4. Anything else (0 included, which would read as success)
// still is a failure, and is kept as a service error.
TrackingInitState failureState(int32_t errorId) {
  const auto first = static_cast<int32_t>(TrackingInitState::INIT_TRACKING_MANAGER_NOT_INSTALLED);
  const auto last = static_cast<int32_t>(TrackingInitState::INIT_TRACKING_NOT_SUPPORTED);
  if (errorId < first || errorId > last)
    return TrackingInitState::INIT_TRACKING_SERVICE_ERROR;
  return static_cast<TrackingInitState>(errorId);
}

// The state is stored before the completion flag is raised (release), so that a waiter that
// sees the flag (acquire) sees this answer.
void answer(TrackingInitState state) {
  TrackingLoader::initState.store(state, std::memory_order_relaxed);
  TrackingLoader::initComplete.store(true, std::memory_order_release);
}

}  // namespace

TrackingCallback::TrackingCallback() : JavaObject(kInterfaceName) {}

JavaValue TrackingCallback::invoke(const std::string& method, const std::vector<JavaValue>& args) {
  if (method == "onInitSuccess") {
    onInitSuccess(args.empty() ? JavaValue{} : args.front());
  } else if (method == "onInitFailure") {
    const auto* id = args.empty() ? nullptr : std::get_if<int32_t>(&args.front());
    onInitFailure(id ? *id : 0);
  }
  return {};
}

void TrackingCallback::onInitSuccess(const JavaValue& /*context*/) {
  log::info("Tracker callback: onInitSuccess");
  answer(TrackingInitState::INIT_OK);
}

void TrackingCallback::onInitFailure(int32_t errorId) {
  log::info("Tracker callback: onInitFailure");
  answer(failureState(errorId));
}

}  // namespace orbek
