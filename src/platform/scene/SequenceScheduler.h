#pragma once

#include <coroutine>
#include <memory>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Sequence.h"

namespace orbek {

// One started timed sequence: its root routine, the innermost routine now suspended and what
// that routine waits for.
struct SequenceTask {
  SequenceId id = 0;
  Component* owner = nullptr;
  Sequence root;
  std::coroutine_handle<Sequence::promise_type> current;
  WaitKind waitKind = WaitKind::None;
  double waitUntil = 0.0;  // game or real time at which a timed wait ends
  std::function<bool()> condition;
  uint64_t waitFrame = 0;  // frame in which the wait began (a frame wait skips that frame)
  bool running = false;
  bool stopRequested = false;
  bool finished = false;

  void setWait(WaitKind kind, double amount, std::function<bool()> cond);
};

// Runs the timed sequences of an engine: started at once up to their first wait, resumed in
// the frame's sequence phase or at the end of the frame, stopped with their owner.
class SequenceScheduler {
 public:
  SequenceScheduler();
  ~SequenceScheduler();

  SequenceId start(Component& owner, Sequence sequence);
  void stop(SequenceId id);
  void stopAllOf(const Component& owner);
  void stopAll();

  // The frame's sequence phase: resumes frame, timed and condition waits that are due.
  void runFramePhase();
  // End of frame: resumes the end-of-frame waits.
  void runEndOfFramePhase();

  size_t runningCount() const;

 private:
  void resume(SequenceTask& task);
  void finishStopped();
  bool isDue(const SequenceTask& task, bool endOfFrame) const;

  std::vector<std::unique_ptr<SequenceTask>> tasks_;
  std::vector<SequenceTask*> scratch_;
  SequenceId nextId_ = 1;
  bool inPhase_ = false;
};

}  // namespace orbek
