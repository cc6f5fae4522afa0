#pragma once

#include <atomic>
#include <chrono>
#include <functional>

#include "tracking/TrackingInitState.h"

namespace orbek {

// Starts the tracking libraries' Java side with the running activity and waits for its answer,
// which arrives on a Java thread (TrackingCallback). The answer is kept process-wide: the
// tracking manager opens and pumps the tracking runtime only on INIT_OK, and the game runs in
// sensor mode only then.
class TrackingLoader {
 public:
  static constexpr const char* kTrackerJavaClass = "com.example.tracking.Tracker";
  static constexpr const char* kInitMethod = "init";
  // How often the waiting thread looks for the answer.
  static constexpr std::chrono::milliseconds kPollInterval{50};

  // Returns the class-wide state to how a fresh process has it; listed with the module's
  // other class-state resets so the test harness can start every test clean.
  static void resetClassState();

  // The Java side has answered the current start-up.
  static inline std::atomic<bool> initComplete{false};
  // A start-up's call has reached the Java side and its thread waits for the answer.
  static inline std::atomic<bool> awaitingAnswer{false};
  // The latest answer; it stays as it is until the next answer arrives.
  static inline std::atomic<TrackingInitState> initState{
      TrackingInitState::INIT_TRACKING_NOT_SUPPORTED};

  // Runs one start-up and returns initState. Blocks the calling thread (the main thread, or
  // the tracking manager's start-up worker) until the answer has arrived. A failing bridge
  // call is logged and returns the state unchanged, without waiting.
  static TrackingInitState InitTrackingLibraries();

  // What waiting one poll interval means. By default the thread sleeps; tests put a pretend
  // clock here so that nothing waits for real time.
  using PollSleep = std::function<void(std::chrono::milliseconds)>;
  // nullptr restores the real sleep. Set it while no start-up is running.
  static void setPollSleep(PollSleep sleep);
};

}  // namespace orbek
