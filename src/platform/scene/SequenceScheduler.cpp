/*
 * Drives timed coroutine sequences: start() runs a new one up to its first wait, and the two phase
 * methods later resume those whose wait is over. Awaiting a wait records it in the sequence's
 * task, while awaiting a nested routine moves the task's current handle to the child and back
 * again. Stopping and finishing only set flags on the task. finishStopped() does the freeing, and
 * it holds off while a phase walks its snapshot of raw task pointers.
 */
#include "platform/scene/SequenceScheduler.h"

#include <algorithm>
#include <string>

#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace orbek {

// ---- coroutine plumbing -------------------------------------------------------------------

void SequenceTask::setWait(WaitKind kind, double amount, std::function<bool()> cond) {
  waitKind = kind;
  condition = std::move(cond);
  // Stored for every kind but read by isDue only for frame and condition waits: one begun in frame
  // 10 is first due in frame 11.
  waitFrame = Time::frameCount();
  // A wait of 2 begun at game time 5 ends at 7. isDue must compare against the same clock that set
  // the end.
  if (kind == WaitKind::GameTime)
    waitUntil = Time::time() + amount;
  if (kind == WaitKind::RealTime)
    waitUntil = Time::realtimeSinceStartup() + amount;
}

void Sequence::promise_type::WaitAwaiter::await_suspend(std::coroutine_handle<promise_type> h) {
  // resume() continues this handle, not the root, so it must name the routine that is waiting.
  promise.task->current = h;
  promise.task->setWait(kind, amount, std::move(condition));
}

std::coroutine_handle<> Sequence::promise_type::NestedAwaiter::await_suspend(
    std::coroutine_handle<promise_type> parent) {
  // The child shares its parent's task, so a wait at any depth lands on the one task the scheduler
  // polls.
  auto& childPromise = child.handle_.promise();
  childPromise.task = task;
  childPromise.continuation = parent;
  task->current = child.handle_;
  return child.handle_;  // run the child at once, up to its first wait
}

void Sequence::promise_type::NestedAwaiter::await_resume() const {
  // Runs as the parent continues, so a child's failure surfaces at the parent's co_await, where it
  // can be caught or passed further up.
  if (child.handle_ && child.handle_.promise().failure)
    std::rethrow_exception(child.handle_.promise().failure);
}

std::coroutine_handle<> Sequence::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
  auto& promise = h.promise();
  if (promise.continuation) {
    // Returning the continuation resumes the parent within the same resume() call, so the end of a
    // nested routine costs no frame.
    promise.task->current =
        std::coroutine_handle<promise_type>::from_address(promise.continuation.address());
    return promise.continuation;
  }
  // Without a continuation this is the root: the task is over and control goes back to resume().
  promise.task->finished = true;
  return std::noop_coroutine();
}

// ---- scheduler -----------------------------------------------------------------------------

SequenceScheduler::SequenceScheduler() = default;

SequenceScheduler::~SequenceScheduler() {
  stopAll();
}

SequenceId SequenceScheduler::start(Component& owner, Sequence sequence) {
  // Ids count from 1, so 0 tells the caller that nothing is left running.
  if (!sequence.valid() || sequence.done())
    return 0;
  auto task = std::make_unique<SequenceTask>();
  task->id = nextId_++;
  task->owner = &owner;
  task->current = sequence.handle_;
  sequence.handle_.promise().task = task.get();
  task->root = std::move(sequence);
  // Refers to the heap object, so it stays valid if the first run starts other sequences and
  // tasks_ reallocates.
  SequenceTask& started = *task;
  tasks_.push_back(std::move(task));
  resume(started);
  // Read before finishStopped(), which may free the task.
  const SequenceId id = (started.finished || started.stopRequested) ? 0 : started.id;
  finishStopped();
  return id;
}

void SequenceScheduler::resume(SequenceTask& task) {
  // Clears the old wait; the next awaited wait sets a new one, and None is never due.
  task.waitKind = WaitKind::None;
  task.running = true;
  task.current.resume();
  task.running = false;
  // A failure inside a nested routine travels up to the root; the task ends with it.
  if (auto failure = task.root.handle_.promise().failure) {
    task.root.handle_.promise().failure = nullptr;
    // Rethrown only to reach its message; catching it here lets the other sequences of the phase
    // go on.
    try {
      std::rethrow_exception(failure);
    } catch (const std::exception& e) {
      log::error(std::string("Timed sequence failed: ") + e.what());
    } catch (...) {
      log::error("Timed sequence failed");
    }
    task.finished = true;
  }
}

void SequenceScheduler::stop(SequenceId id) {
  for (auto& t : tasks_)
    if (t->id == id)
      t->stopRequested = true;
  finishStopped();
}

void SequenceScheduler::stopAllOf(const Component& owner) {
  for (auto& t : tasks_)
    if (t->owner == &owner)
      t->stopRequested = true;
  finishStopped();
}

void SequenceScheduler::stopAll() {
  for (auto& t : tasks_)
    t->stopRequested = true;
  finishStopped();
}

// Frees finished and stopped tasks, except one that is running right now (a sequence that
// disables its own owner): it is freed once it has suspended.
void SequenceScheduler::finishStopped() {
  if (inPhase_)
    return;  // the phase's snapshot still points at the tasks
  std::erase_if(tasks_, [](const std::unique_ptr<SequenceTask>& t) {
    return !t->running && (t->finished || t->stopRequested);
  });
}

bool SequenceScheduler::isDue(const SequenceTask& task, bool endOfFrame) const {
  // Tested as each task's turn comes, so one stopped by an earlier task of the same phase is not
  // resumed.
  if (task.finished || task.stopRequested || task.running)
    return false;
  switch (task.waitKind) {
    case WaitKind::EndOfFrame:
      return endOfFrame;
    case WaitKind::Frame:
      return !endOfFrame && task.waitFrame < Time::frameCount();
    case WaitKind::GameTime:
      return !endOfFrame && Time::time() >= task.waitUntil;
    case WaitKind::RealTime:
      return !endOfFrame && Time::realtimeSinceStartup() >= task.waitUntil;
    case WaitKind::Condition:
      // The frame test comes first, so the condition is not called in the frame its wait began.
      return !endOfFrame && task.waitFrame < Time::frameCount() && task.condition();
    case WaitKind::None:
      return false;
  }
  return false;
}

void SequenceScheduler::runFramePhase() {
  scratch_.clear();
  for (auto& t : tasks_)
    scratch_.push_back(t.get());
  // Tasks started during this phase are not in the snapshot: they ran up to their first wait.
  inPhase_ = true;
  for (SequenceTask* task : scratch_)
    if (isDue(*task, false))
      resume(*task);
  inPhase_ = false;
  finishStopped();
}

void SequenceScheduler::runEndOfFramePhase() {
  // Each task gets one turn per call, so a sequence that waits for the end of frame again is
  // resumed by the next call, not in this loop.
  scratch_.clear();
  for (auto& t : tasks_)
    scratch_.push_back(t.get());
  inPhase_ = true;
  for (SequenceTask* task : scratch_)
    if (isDue(*task, true))
      resume(*task);
  inPhase_ = false;
  finishStopped();
}

size_t SequenceScheduler::runningCount() const {
  // Tests the flags because ended tasks can stay in tasks_ until finishStopped() removes them.
  return static_cast<size_t>(std::count_if(tasks_.begin(), tasks_.end(), [](const auto& t) {
    return !t->finished && !t->stopRequested;
  }));
}

}  // namespace orbek
