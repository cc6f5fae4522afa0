#pragma once

#include <atomic>
#include <cstdint>
#include <thread>

#include "tracking/TrackerModules.h"
#include "tracking/TrackingInitState.h"

namespace orbek {

// The tracking start-up on a worker thread and the hand-over of what it opened to the main
// thread.
//
// The worker starts the tracking libraries (which blocks until their answer), opens the
// runtime and creates the modules; it never touches the game's side of them. It leaves the
// modules in a hand-over slot, and the main thread takes them up at its next frame (adopt),
// starting the stream there because the stream reads the game's clock. While the worker uses
// the runtime it holds it (tryEnterRuntime fails), so the main thread's pump stands aside.
// The two threads share only atomic values; no lock is taken.
//
//   States (phase()) and transitions; [main] or [worker] is the thread that makes the move.
//
//                start() [main]
//   NoWorker ─────────────────────▶ Idle ◀──────────────────────────────────┐
//      ▲                             │ wanted open, slot empty,             │
//      │                             │ runtime closed [worker]              │
//      │                             ▼                                      │
//      │                          Working ── opening broken by a close ─────┤
//      │        failed answer or     │       (beginClose) [worker]          │
//      │     ┌── failed opening ─────┤                                      │
//      │     │   [worker]            │ INIT_OK and opened [worker]          │
//      │     │                       ▼                                      │
//      │     │                   HandedOver ── adopt(): taken up, or ───────┘
//      │     │                       │         released as unwanted [main]
//      │     ▼                       │
//      ├── GaveUp ◀──────────────────┘ adopt(): the stream did not start [main]
//      │     stop() [main]; until then running() stays raised and no worker is started
//      │
//      └── stop() [main] from Idle, Working or HandedOver, once the pass in progress ends
//
//   Working holds the runtime (tryEnterRuntime fails): the libraries' start-up, whose answer
//   may wait for later frames (the worker counts as settled then), and the opening.
//
// A stop waits for the worker's pass in progress, a pending start-up answer included; a pass
// whose answer comes after the stop still opens the runtime and leaves the modules in the
// slot, where the next adopt finds them (and releases them when the runtime is not wanted).
class TrackingStartup {
 public:
  // What the start-up does, supplied by its owner.
  class Steps {
   public:
    // Worker thread: the libraries' start-up; returns its answer.
    virtual TrackingInitState startLibraries() = 0;
    // Worker thread: opens the runtime and creates the modules. Throws on failure.
    virtual TrackerModules openRuntime() = 0;
    // Main thread: whether modules opened earlier still belong to an open runtime.
    virtual bool modulesAlive(const TrackerModules& modules) const = 0;
    // Main thread: starts the stream and takes the modules up. Throws when the stream does not
    // start, having taken nothing up.
    virtual void takeUp(TrackerModules modules) = 0;
    // The thread holding the runtime: releases it (a half-opened one too).
    virtual void releaseRuntime() = 0;
    // Either thread: the runtime is open and its modules are taken up.
    virtual bool runtimeOpen() const = 0;
    // Either thread: the start-up waits for an answer that only a later frame brings.
    virtual bool answerAwaitsFrames() const = 0;

   protected:
    ~Steps() = default;
  };

  enum class Phase { NoWorker, Idle, Working, HandedOver, GaveUp };

  explicit TrackingStartup(Steps& steps);
  // Joins the worker and frees modules still waiting in the slot.
  ~TrackingStartup();
  TrackingStartup(const TrackingStartup&) = delete;
  TrackingStartup& operator=(const TrackingStartup&) = delete;

  // ---- Main thread.
  // Starts a worker (joining one that was stopped) with the runtime wanted open.
  void start();
  // Ends the worker and joins it.
  void stop();
  // The runtime is wanted open again: an idle worker opens it.
  void requestOpen();
  // Marks the runtime as wanted open without waking the worker (the main thread opens it).
  void wantOpen();
  // To be called before the main thread releases the runtime on purpose; the runtime stays
  // unwanted until asked again. finishClose() after the release wakes the worker.
  void beginClose();
  void finishClose();
  // Takes up the modules the worker handed over, if any (each frame).
  void adopt();
  // Waits until the worker has settled: idle, ended, or waiting for an answer that only a
  // later frame brings. Headless runs call it each frame, so that every run with the same
  // seed opens the runtime at the same frame.
  void waitUntilSettled() const;
  // Held by whoever uses the runtime: the worker for a whole pass, the main thread for its
  // pump, which skips the frame rather than wait.
  bool tryEnterRuntime();
  void leaveRuntime();

  // ---- Either thread.
  // A worker was started and not stopped; stays raised when it gave up.
  const std::atomic<bool>& running() const { return running_; }
  bool openWanted() const { return openWanted_.load(std::memory_order_acquire); }
  bool gaveUp() const { return gaveUp_.load(std::memory_order_acquire); }
  // A running worker has been asked to open the runtime and has not handed it over yet.
  bool openingPending() const;
  bool settled() const;
  bool handOverPending() const { return handedOver_.load(std::memory_order_acquire) != nullptr; }
  // Where the diagram above is; exact at settled moments.
  Phase phase() const;

 private:
  void run();
  // Blocks until the worker has something to do; false when it is being stopped.
  bool waitForWork();
  bool hasWork() const;
  // Opens the runtime and hands the modules over; false ends the worker.
  bool openAndHandOver();
  void enterRuntimeOnWorker();
  void wake();

  Steps& steps_;
  std::thread thread_;
  std::atomic<bool> running_{false};
  // The runtime is wanted open: the worker opens it when it is closed (cleared when the
  // runtime is closed on purpose, set again when asked).
  std::atomic<bool> openWanted_{true};
  // Modules the worker opened and the main thread has not taken up yet.
  std::atomic<TrackerModules*> handedOver_{nullptr};
  // Counts the closes of the runtime: a worker whose opening failed because the main thread
  // closed the runtime meanwhile tries again instead of giving up.
  std::atomic<uint64_t> closeCount_{0};
  // Bumped whenever the worker may have something new to do; the worker waits on it.
  std::atomic<uint32_t> wake_{0};
  std::atomic<bool> runtimeBusy_{false};
  // The worker gave up (a failed start-up, a failed opening, or a stream that did not start).
  std::atomic<bool> gaveUp_{false};
  // The worker waits for something to do / has left its loop.
  std::atomic<bool> idle_{false};
  std::atomic<bool> ended_{false};
};

}  // namespace orbek
