#include "tracking/TrackingLoader.h"

#include <exception>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/app/JavaBridge.h"
#include "platform/core/Log.h"
#include "tracking/TrackingCallback.h"

namespace orbek {
namespace {

void realSleep(std::chrono::milliseconds interval) {
  std::this_thread::sleep_for(interval);
}

TrackingLoader::PollSleep& pollSleep() {
  static TrackingLoader::PollSleep sleep = realSleep;
  return sleep;
}

// The bridge reports failures as results; anything thrown on the way is treated the same.
JavaResult guarded(const std::function<JavaResult()>& call) {
  try {
    return call();
  } catch (const std::exception& e) {
    return JavaResult::failure(e.what());
  } catch (...) {
    return JavaResult::failure("unknown failure");
  }
}

// Hands the activity and a new callback to the Java side; false (logged) when the bridge
// fails, in which case no answer will come.
bool askJavaSide() {
  const JavaResult activity = guarded([] {
    return JavaBridge::getStaticField(JavaBridge::kPlayerActivityClass,
                                      JavaBridge::kCurrentActivityField);
  });
  if (!activity.ok) {
    log::error("Exception: " + activity.error);
    return false;
  }
  const JavaResult started = guarded([&activity] {
    std::shared_ptr<JavaObject> callback = std::make_shared<TrackingCallback>();
    return JavaBridge::callStatic(TrackingLoader::kTrackerJavaClass, TrackingLoader::kInitMethod,
                                  {activity.value, callback});
  });
  if (!started.ok) {
    log::error("Exception: " + started.error);
    return false;
  }
  return true;
}

}  // namespace

void TrackingLoader::resetClassState() {
  initComplete.store(false);
  awaitingAnswer.store(false);
  initState.store(TrackingInitState::INIT_TRACKING_NOT_SUPPORTED);
  setPollSleep(nullptr);
}

TrackingInitState TrackingLoader::InitTrackingLibraries() {
  log::info("InitTrackingLibraries() starts.");
  initComplete.store(false, std::memory_order_relaxed);
  if (askJavaSide()) {
    awaitingAnswer.store(true, std::memory_order_release);
    // The flag is read before the state (acquire): seeing it means seeing the answer.
    const PollSleep sleep = pollSleep();
    while (!initComplete.load(std::memory_order_acquire))
      sleep(kPollInterval);
    awaitingAnswer.store(false, std::memory_order_release);
  }
  return initState.load(std::memory_order_relaxed);
}

void TrackingLoader::setPollSleep(PollSleep sleep) {
  pollSleep() = sleep ? std::move(sleep) : PollSleep(realSleep);
}

}  // namespace orbek
