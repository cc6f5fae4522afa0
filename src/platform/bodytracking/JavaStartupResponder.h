#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>

namespace orbek::bt {

// The Java side of the tracking runtime's Android start-up, for back ends that have a sensor.
//
// register() makes the Java class "com.example.tracking.Tracker" known to the Java bridge,
// with the static method "init(activity, callback)". The call returns at once; the answer
// comes later on the responder's own thread, after the configured delay: the callback's
// invoke("onInitSuccess", {context}) with a Java context object, or, when a failure id (1 to
// 4) is set, invoke("onInitFailure", {int32 errorId}). Exactly one answer per call.
//
// The callback must be a JavaObject of class "com.example.tracking.Tracker$TrackerCallback"
// and the activity a non-null JavaObject; anything else makes "init" fail with a Java
// IllegalArgumentException text, as it would on a device.
//
// Calls still waiting when the responder is destroyed are answered at once, so that nobody
// waits forever for a start-up; calls after that fail ("tracking service stopped").
class JavaStartupResponder {
 public:
  static constexpr const char* kClassName = "com.example.tracking.Tracker";
  static constexpr const char* kInitMethod = "init";
  static constexpr const char* kCallbackInterface = "com.example.tracking.Tracker$TrackerCallback";
  static constexpr const char* kContextClass = "android.content.Context";

  JavaStartupResponder();
  ~JavaStartupResponder();
  JavaStartupResponder(const JavaStartupResponder&) = delete;
  JavaStartupResponder& operator=(const JavaStartupResponder&) = delete;

  void registerClass();
  void unregisterClass();

  // Seconds between the "init" call and its answer, waited on the responder's own thread
  // (default 0.05; 0 answers at once).
  void setDelay(double seconds);
  // Answers after `frames` engine frames instead of a delay in seconds, so that a headless
  // run, whose frames take no fixed real time, starts up at the same frame every time. The
  // frames are counted by advanceFrame(), on the thread that calls this (the main thread);
  // that thread's own calls (a synchronous start-up, during which no frame passes) are
  // answered at once. Should the frames stop coming for a second while a call waits (the
  // frame thread waits for the caller), the responder's thread answers it, so nobody waits
  // forever.
  void answerOnFrames(int frames);
  // Where the responder reads the time for its delays and for the stall above; nullptr
  // restores the steady clock. A test that owns the time passes its pretend clock and calls
  // timeMoved() whenever it moves it: nothing then waits for real time. The pretend clock is
  // read with the responder's lock held and must not call back into the responder.
  using TimeSource = std::function<std::chrono::steady_clock::time_point()>;
  void setTimeSource(TimeSource now);
  void timeMoved();
  // One engine frame has passed: answers, on the calling thread, the calls whose frames are
  // up. Nothing happens without answerOnFrames.
  void advanceFrame();
  // While held, calls wait for their answer however long their delay; releasing lets the
  // responder's thread answer every call that is due. Tests hold the answers to decide
  // exactly when the start-up completes.
  void holdAnswers(bool hold);
  // 0 answers success; 1 to 4 answer onInitFailure with that id. Other values are refused
  // (std::invalid_argument).
  void setFailureId(int errorId);
  int failureId() const;

  // "init" calls accepted, and answers given, so far.
  int calls() const;
  int answers() const;

 private:
  struct Shared;
  std::shared_ptr<Shared> shared_;
};

}  // namespace orbek::bt
