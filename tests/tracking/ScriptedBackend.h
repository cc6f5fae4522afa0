#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/bodytracking/JavaStartupResponder.h"
#include "platform/bodytracking/Joint.h"
#include "platform/bodytracking/TrackingBackend.h"

namespace orbek::testing {

// One sensor frame a test hands to the tracker: the users in the tracker's list order, the
// gestures, and a marker painted into every pixel of the small images so that tests can tell
// the frames apart.
struct ScriptedFrame {
  std::vector<int> users;
  std::vector<bt::Gesture> gestures;
  uint8_t marker = 1;
};

// A sensor that delivers exactly the frames a test queued, one per tracker update, and answers
// the Android start-up at once (from its own thread) or with a chosen failure id.
class ScriptedBackend final : public bt::TrackingBackend {
 public:
  static constexpr int kRows = 2;
  static constexpr int kCols = 3;

  ScriptedBackend() { startup.setDelay(0.0); }

  std::string name() const override { return "scripted"; }
  void attach() override { startup.registerClass(); }
  void detach() override { startup.unregisterClass(); }
  void open(bt::TrackerMode mode) override {
    lastMode = mode;
    opens.fetch_add(1);
  }
  void start(double) override {}
  void close() override { closes.fetch_add(1); }

  bool poll(double, const bt::FrameRequest&, bt::SensorFrame& frame) override {
    polls.fetch_add(1);
    ScriptedFrame next;
    {
      std::lock_guard lock(mutex_);
      if (frames_.empty())
        return false;
      next = std::move(frames_.front());
      frames_.pop_front();
    }
    fill(next, frame);
    return true;
  }

  void queue(ScriptedFrame frame) {
    std::lock_guard lock(mutex_);
    frames_.push_back(std::move(frame));
  }

  // A user's waist in this backend's skeletons: x tells the users apart.
  static bt::Vector3 waistOf(int user) {
    return {100.0f * static_cast<float>(user), 0.0f, 2000.0f};
  }

  bt::JavaStartupResponder startup;
  std::atomic<int> opens{0};
  std::atomic<int> closes{0};
  std::atomic<int> polls{0};
  std::atomic<bt::TrackerMode> lastMode{bt::TrackerMode::RELEASE};

 private:
  void fill(const ScriptedFrame& next, bt::SensorFrame& frame) const {
    const uint64_t timestamp = ++stamp_;
    frame.clear(timestamp);
    frame.skeletons.reset(timestamp);
    frame.hands.reset(timestamp);
    for (int user : next.users) {
      bt::Skeleton skeleton;
      skeleton.ID = user;
      bt::Joint& waist = skeleton.joint(bt::JointType::Waist);
      waist.Real = waistOf(user);
      waist.Confidence = 1.0f;
      frame.skeletons.addSkeleton(skeleton);
      frame.hands.addUser({user, bt::Hand{}, bt::Hand{}});
    }
    frame.gestures.reset(timestamp);
    for (const bt::Gesture& gesture : next.gestures)
      frame.gestures.addGesture(gesture);
    frame.depth.assign(kRows, kCols, timestamp);
    frame.user.assign(kRows, kCols, timestamp);
    frame.color.assign(kRows, kCols, timestamp);
    for (int r = 0; r < kRows; ++r) {
      for (int c = 0; c < kCols; ++c) {
        frame.depth.at(r, c) = next.marker;
        frame.user.at(r, c) = next.marker;
        frame.color.at(r, c) = {next.marker, 0, 0};
      }
    }
    frame.hasSkeletons = frame.hasHands = frame.hasGestures = true;
    frame.hasDepth = frame.hasUser = frame.hasColor = true;
  }

  std::mutex mutex_;
  std::deque<ScriptedFrame> frames_;
  mutable uint64_t stamp_ = 0;
};

// The tracking start-up's poll interval, passed without waiting for real time: the thread
// only gives way to the one that answers.
inline void passPollInterval(std::chrono::milliseconds) {
  std::this_thread::yield();
}

}  // namespace orbek::testing
