#include "tracking/TrackingStartup.h"

#include <exception>
#include <utility>

#include "platform/core/Log.h"

namespace orbek {

TrackingStartup::TrackingStartup(Steps& steps) : steps_(steps) {}

TrackingStartup::~TrackingStartup() {
  stop();
  delete handedOver_.exchange(nullptr, std::memory_order_acq_rel);
}

void TrackingStartup::start() {
  if (thread_.joinable())
    thread_.join();  // an earlier worker that was stopped
  // Raised here rather than by the worker, so that a stop that comes before the worker runs
  // is not undone by it.
  running_.store(true, std::memory_order_release);
  gaveUp_.store(false, std::memory_order_release);
  idle_.store(false, std::memory_order_release);
  ended_.store(false, std::memory_order_release);
  openWanted_.store(true, std::memory_order_release);
  thread_ = std::thread([this] { run(); });
}

void TrackingStartup::stop() {
  running_.store(false, std::memory_order_release);
  wake();
  // Waits for the worker's current pass, a pending library start-up included.
  if (thread_.joinable())
    thread_.join();
}

void TrackingStartup::requestOpen() {
  openWanted_.store(true, std::memory_order_release);
  wake();
}

void TrackingStartup::wantOpen() {
  openWanted_.store(true, std::memory_order_release);
}

void TrackingStartup::beginClose() {
  // Counted before the release, so that a worker whose opening fails because of this close
  // sees the close and does not take the failure for its own.
  closeCount_.fetch_add(1, std::memory_order_acq_rel);
  openWanted_.store(false, std::memory_order_release);
}

void TrackingStartup::finishClose() {
  wake();
}

// ---- The worker -----------------------------------------------------------------------------

void TrackingStartup::run() {
  while (running_.load(std::memory_order_acquire)) {
    if (!waitForWork())
      break;
    enterRuntimeOnWorker();
    const bool keepGoing =
        steps_.startLibraries() == TrackingInitState::INIT_OK && openAndHandOver();
    leaveRuntime();
    if (!keepGoing) {
      // The worker ends; running_ stays raised, so no second worker is started.
      gaveUp_.store(true, std::memory_order_release);
      return;
    }
  }
  ended_.store(true, std::memory_order_release);
  // Given up on the main thread (the stream did not start): ended as above.
  if (gaveUp_.load(std::memory_order_acquire))
    return;
  running_.store(false, std::memory_order_release);
}

bool TrackingStartup::waitForWork() {
  for (;;) {
    const uint32_t seen = wake_.load(std::memory_order_acquire);
    idle_.store(true, std::memory_order_release);
    if (!running_.load(std::memory_order_acquire) || gaveUp_.load(std::memory_order_acquire))
      return false;
    if (hasWork()) {
      idle_.store(false, std::memory_order_release);
      return true;
    }
    wake_.wait(seen, std::memory_order_acquire);
  }
}

bool TrackingStartup::hasWork() const {
  // The hand-over slot is read before the open flag: the main thread raises the flag before
  // it empties the slot, so an empty slot here means the flag is seen too.
  const bool handOverPending = handedOver_.load(std::memory_order_acquire) != nullptr;
  return openWanted_.load(std::memory_order_acquire) && !handOverPending && !steps_.runtimeOpen();
}

bool TrackingStartup::openAndHandOver() {
  const uint64_t closesBefore = closeCount_.load(std::memory_order_acquire);
  try {
    auto* modules = new TrackerModules(steps_.openRuntime());
    delete handedOver_.exchange(modules, std::memory_order_acq_rel);
    return true;
  } catch (const std::exception& e) {
    steps_.releaseRuntime();
    // The main thread closed the runtime while it was being opened: not a failure of the
    // start-up; the worker opens it again when asked.
    if (closeCount_.load(std::memory_order_acquire) != closesBefore)
      return true;
    log::error(e.what());
    return false;
  }
}

void TrackingStartup::enterRuntimeOnWorker() {
  while (runtimeBusy_.exchange(true, std::memory_order_acquire))
    runtimeBusy_.wait(true, std::memory_order_relaxed);
}

void TrackingStartup::wake() {
  wake_.fetch_add(1, std::memory_order_release);
  wake_.notify_all();
}

// ---- The main thread ------------------------------------------------------------------------

void TrackingStartup::adopt() {
  TrackerModules* modules = handedOver_.load(std::memory_order_acquire);
  if (modules == nullptr)
    return;
  if (steps_.modulesAlive(*modules) && openWanted_.load(std::memory_order_acquire)) {
    try {
      steps_.takeUp(std::move(*modules));
    } catch (const std::exception& e) {
      log::error(e.what());
      steps_.releaseRuntime();
      // Given up as a failure on the worker would be: the worker ends.
      gaveUp_.store(true, std::memory_order_release);
    }
  } else {
    // Closed since the worker opened it (a pause, a stop): nothing to take up.
    steps_.releaseRuntime();
  }
  delete handedOver_.exchange(nullptr, std::memory_order_acq_rel);
  wake();
}

void TrackingStartup::waitUntilSettled() const {
  // The worker's steps take real time, which headless frames do not follow: the frame waits
  // for them.
  while (!settled())
    std::this_thread::yield();
}

bool TrackingStartup::tryEnterRuntime() {
  return !runtimeBusy_.exchange(true, std::memory_order_acquire);
}

void TrackingStartup::leaveRuntime() {
  runtimeBusy_.store(false, std::memory_order_release);
  runtimeBusy_.notify_all();
}

// ---- Either thread --------------------------------------------------------------------------

bool TrackingStartup::openingPending() const {
  return running_.load(std::memory_order_acquire) && !gaveUp_.load(std::memory_order_acquire) &&
         openWanted_.load(std::memory_order_acquire) && !steps_.runtimeOpen();
}

bool TrackingStartup::settled() const {
  if (!running_.load(std::memory_order_acquire) || gaveUp_.load(std::memory_order_acquire) ||
      ended_.load(std::memory_order_acquire))
    return true;
  if (steps_.answerAwaitsFrames())
    return true;
  return idle_.load(std::memory_order_acquire) && !hasWork();
}

TrackingStartup::Phase TrackingStartup::phase() const {
  if (!running_.load(std::memory_order_acquire))
    return Phase::NoWorker;
  if (gaveUp_.load(std::memory_order_acquire))
    return Phase::GaveUp;
  if (!idle_.load(std::memory_order_acquire))
    return Phase::Working;
  return handOverPending() ? Phase::HandedOver : Phase::Idle;
}

}  // namespace orbek
