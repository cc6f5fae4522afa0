#include "platform/bodytracking/JavaStartupResponder.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <thread>
#include <vector>

#include "platform/app/JavaBridge.h"
#include "platform/core/Log.h"

namespace orbek::bt {

using Clock = std::chrono::steady_clock;

// Real time without a frame after which calls counting frames are answered anyway: headless
// frames follow each other in microseconds, so only a frame thread that waits for the caller
// (joining the start-up worker at shutdown or at a scene change) goes that long.
constexpr auto kFrameStall = std::chrono::seconds(1);

struct JavaStartupResponder::Shared {
  struct Call {
    std::shared_ptr<JavaObject> callback;
    Clock::time_point due;
    int failureId;
    int framesLeft = 0;  // for calls answered on the engine's frames
  };

  std::mutex mutex;
  std::condition_variable wake;
  std::deque<Call> pending;
  // Answered by advanceFrame instead of the responder's thread.
  std::deque<Call> framePending;
  std::optional<int> delayFrames;
  std::thread::id frameThread;
  // When the frame thread last counted a frame (or a call began counting).
  Clock::time_point lastFrame;
  std::thread thread;
  bool stopping = false;
  bool held = false;
  double delaySeconds = 0.05;
  // Where the time is read; a pretend clock says so, and wakes the thread when it moves.
  JavaStartupResponder::TimeSource now = Clock::now;
  bool pretendTime = false;
  int failureId = 0;
  int calls = 0;
  int answers = 0;

  // The "init" static method.
  JavaResult init(const std::vector<JavaValue>& args) {
    if (args.size() != 2)
      return JavaResult::failure(
          "java.lang.IllegalArgumentException: init takes 2 arguments, got " +
          std::to_string(args.size()));
    const auto* activity = std::get_if<std::shared_ptr<JavaObject>>(&args[0]);
    if (!activity || !*activity)
      return JavaResult::failure("java.lang.IllegalArgumentException: init needs an activity");
    const auto* callback = std::get_if<std::shared_ptr<JavaObject>>(&args[1]);
    if (!callback || !*callback || (*callback)->className() != kCallbackInterface)
      return JavaResult::failure(std::string("java.lang.IllegalArgumentException: init needs a ") +
                                 kCallbackInterface);
    {
      std::lock_guard lock(mutex);
      if (stopping)
        return JavaResult::failure("java.lang.IllegalStateException: tracking service stopped");
      ++calls;
      // A call from another thread than the one that counts the frames waits for them; the
      // frame thread's own call is answered at once, since no frame passes while it waits.
      if (delayFrames && std::this_thread::get_id() != frameThread && *delayFrames > 0) {
        framePending.push_back({*callback, now(), failureId, *delayFrames});
        lastFrame = now();
      } else {
        const auto delay = delayFrames ? Clock::duration::zero()
                                       : std::chrono::duration_cast<Clock::duration>(
                                             std::chrono::duration<double>(delaySeconds));
        pending.push_back({*callback, now() + delay, failureId});
      }
      // The thread also watches calls on frames, for a frame thread that stops counting.
      if (!thread.joinable())
        thread = std::thread([this] { answerLoop(); });
    }
    wake.notify_all();
    return JavaResult::success(std::monostate{});
  }

  // The responder's own thread: answers each call when it is due (at once when stopping).
  void answerLoop() {
    std::unique_lock lock(mutex);
    for (;;) {
      takeOverStalledFrameCalls();
      if (pending.empty()) {
        if (stopping)
          return;
        if (framePending.empty())
          wake.wait(lock);
        else
          waitUntil(lock, lastFrame + kFrameStall);
        continue;
      }
      const Call next = pending.front();
      if (!stopping && held) {
        wake.wait(lock);
        continue;
      }
      if (!stopping && now() < next.due) {
        waitUntil(lock, next.due);
        continue;
      }
      pending.pop_front();
      ++answers;
      lock.unlock();
      answer(next);
      lock.lock();
    }
  }

  // A pretend clock moves only when its owner says so (timeMoved), so the thread waits for
  // that word instead of a moment of real time.
  void waitUntil(std::unique_lock<std::mutex>& lock, Clock::time_point moment) {
    if (pretendTime)
      wake.wait(lock);
    else
      wake.wait_until(lock, moment);
  }

  static void answer(const Call& call) {
    try {
      if (call.failureId == 0)
        call.callback->invoke("onInitSuccess", {std::make_shared<JavaObject>(kContextClass)});
      else
        call.callback->invoke("onInitFailure", {int32_t{call.failureId}});
    } catch (const std::exception& e) {
      log::error(std::string("Tracking start-up callback failed: ") + e.what());
    } catch (...) {
      log::error("Tracking start-up callback failed");
    }
  }

  // Frames that stop coming while calls count them (the frame thread waits for the thread
  // that made the call, which waits for its answer): the calls are answered now instead of
  // never. Called with the lock held.
  void takeOverStalledFrameCalls() {
    if (framePending.empty() || now() < lastFrame + kFrameStall)
      return;
    for (Call& call : framePending) {
      call.due = now();
      pending.push_back(call);
    }
    framePending.clear();
  }

  // One engine frame has passed: the calls whose frames are up are answered on this thread.
  void advanceFrame() {
    std::vector<Call> due;
    {
      std::lock_guard lock(mutex);
      lastFrame = now();
      for (auto it = framePending.begin(); it != framePending.end();) {
        if (--it->framesLeft > 0) {
          ++it;
          continue;
        }
        due.push_back(*it);
        it = framePending.erase(it);
        ++answers;
      }
    }
    for (const Call& call : due)
      answer(call);
  }

  void stop() {
    {
      std::lock_guard lock(mutex);
      stopping = true;
      // Nobody waits forever: calls still counting frames are answered by the thread now.
      for (Call& call : framePending)
        pending.push_back(call);
      framePending.clear();
      if (!pending.empty() && !thread.joinable())
        thread = std::thread([this] { answerLoop(); });
    }
    wake.notify_all();
    if (thread.joinable())
      thread.join();
  }
};

JavaStartupResponder::JavaStartupResponder() : shared_(std::make_shared<Shared>()) {}

// The class stays registered if nobody unregistered it (Tracker::setBackend detaches the old
// back end before attaching the new one, which may register the same class): late calls then
// fail like a stopped service.
JavaStartupResponder::~JavaStartupResponder() {
  shared_->stop();
}

void JavaStartupResponder::registerClass() {
  JavaClass javaClass;
  javaClass.name = kClassName;
  // The bridge may outlive the responder: a late call then fails like a stopped service.
  std::weak_ptr<Shared> weak = shared_;
  javaClass.staticMethods[kInitMethod] = [weak](const std::vector<JavaValue>& args) {
    if (auto shared = weak.lock())
      return shared->init(args);
    return JavaResult::failure("java.lang.IllegalStateException: tracking service stopped");
  };
  JavaBridge::registerClass(std::move(javaClass));
}

void JavaStartupResponder::unregisterClass() {
  JavaBridge::unregisterClass(kClassName);
}

void JavaStartupResponder::setDelay(double seconds) {
  std::lock_guard lock(shared_->mutex);
  shared_->delaySeconds = seconds < 0.0 ? 0.0 : seconds;
}

void JavaStartupResponder::setTimeSource(TimeSource now) {
  {
    std::lock_guard lock(shared_->mutex);
    shared_->pretendTime = static_cast<bool>(now);
    shared_->now = now ? std::move(now) : TimeSource(Clock::now);
  }
  shared_->wake.notify_all();
}

void JavaStartupResponder::timeMoved() {
  // Taking the lock orders the word after any check the thread is making right now, so it
  // cannot miss it between its check and its wait.
  { std::lock_guard lock(shared_->mutex); }
  shared_->wake.notify_all();
}

void JavaStartupResponder::answerOnFrames(int frames) {
  std::lock_guard lock(shared_->mutex);
  shared_->delayFrames = frames < 0 ? 0 : frames;
  shared_->frameThread = std::this_thread::get_id();
}

void JavaStartupResponder::advanceFrame() {
  shared_->advanceFrame();
}

void JavaStartupResponder::setFailureId(int errorId) {
  if (errorId < 0 || errorId > 4)
    throw std::invalid_argument("tracking start-up failure id must be 0 to 4, got " +
                                std::to_string(errorId));
  std::lock_guard lock(shared_->mutex);
  shared_->failureId = errorId;
}

int JavaStartupResponder::failureId() const {
  std::lock_guard lock(shared_->mutex);
  return shared_->failureId;
}

void JavaStartupResponder::holdAnswers(bool hold) {
  {
    std::lock_guard lock(shared_->mutex);
    shared_->held = hold;
  }
  shared_->wake.notify_all();
}

int JavaStartupResponder::calls() const {
  std::lock_guard lock(shared_->mutex);
  return shared_->calls;
}

int JavaStartupResponder::answers() const {
  std::lock_guard lock(shared_->mutex);
  return shared_->answers;
}

}  // namespace orbek::bt
