#pragma once

#include <coroutine>
#include <exception>
#include <functional>
#include <utility>

namespace orbek {

struct SequenceTask;

// What a suspended timed sequence waits for.
enum class WaitKind { None, Frame, EndOfFrame, GameTime, RealTime, Condition };

// Awaitables of a timed sequence:
//   co_await WaitFrame{};            until the next frame's sequence phase
//   co_await WaitEndOfFrame{};       until the end of this frame (after the after-frame hooks)
//   co_await WaitSeconds{1.5f};      until 1.5 s of game time have passed
//   co_await WaitRealSeconds{1.5f};  until 1.5 s of real (unscaled) time have passed
//   co_await WaitUntil{[&]{ ... }};  until the condition holds (checked once a frame)
//   co_await otherSequence();        runs a nested sequence to its end
struct WaitFrame {};
struct WaitEndOfFrame {};
struct WaitSeconds {
  float seconds;
};
struct WaitRealSeconds {
  float seconds;
};
struct WaitUntil {
  std::function<bool()> condition;
};

// A resumable routine run across frames by the engine (a C++20 coroutine). Write it as a
// function returning Sequence that uses co_await with the waits above, and start it with
// Component::startSequence. A Sequence owns its coroutine frame.
class Sequence {
 public:
  struct promise_type {
    SequenceTask* task = nullptr;          // the running task this frame belongs to
    std::coroutine_handle<> continuation;  // the parent sequence awaiting this one
    std::exception_ptr failure;

    Sequence get_return_object() {
      return Sequence(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { failure = std::current_exception(); }

    struct WaitAwaiter {
      promise_type& promise;
      WaitKind kind;
      double amount;
      std::function<bool()> condition;
      bool await_ready() const noexcept { return false; }
      void await_suspend(std::coroutine_handle<promise_type> h);
      void await_resume() const noexcept {}
    };
    WaitAwaiter await_transform(WaitFrame) { return {*this, WaitKind::Frame, 0.0, {}}; }
    WaitAwaiter await_transform(WaitEndOfFrame) { return {*this, WaitKind::EndOfFrame, 0.0, {}}; }
    WaitAwaiter await_transform(WaitSeconds w) {
      return {*this, WaitKind::GameTime, w.seconds, {}};
    }
    WaitAwaiter await_transform(WaitRealSeconds w) {
      return {*this, WaitKind::RealTime, w.seconds, {}};
    }
    WaitAwaiter await_transform(WaitUntil w) {
      return {*this, WaitKind::Condition, 0.0, std::move(w.condition)};
    }
    struct NestedAwaiter {
      Sequence& child;
      SequenceTask* task;
      bool await_ready() const noexcept { return !child.handle_ || child.handle_.done(); }
      std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> parent);
      void await_resume() const;
    };
    NestedAwaiter await_transform(Sequence&& child) { return {child, task}; }
    NestedAwaiter await_transform(Sequence& child) { return {child, task}; }
  };

  Sequence() = default;
  Sequence(Sequence&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Sequence& operator=(Sequence&& other) noexcept {
    if (this != &other) {
      reset();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  ~Sequence() { reset(); }

  bool valid() const { return static_cast<bool>(handle_); }
  bool done() const { return !handle_ || handle_.done(); }

 private:
  friend struct SequenceTask;
  friend class SequenceScheduler;
  explicit Sequence(std::coroutine_handle<promise_type> h) : handle_(h) {}
  void reset() {
    if (handle_)
      handle_.destroy();
    handle_ = {};
  }
  std::coroutine_handle<promise_type> handle_;
};

}  // namespace orbek
