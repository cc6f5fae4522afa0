#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace orbek::bt {

// What the gesture recognizer recognises. Left and right are the user's own.
enum class GestureType : int32_t {
  GestureWaving = 0,
  GestureSwipeLeft = 1,
  GestureSwipeRight = 2,
  GestureSwipeUp = 3,
  GestureSwipeDown = 4,
  GesturePush = 5,
};

// One recognised gesture of one user.
struct Gesture {
  int UserID = 0;
  GestureType Type = GestureType::GestureWaving;

  bool operator==(const Gesture&) const = default;
};

// The gesture recognizer's update: the gestures completed since its last update (often none).
// Payload rules as for SkeletonData (valid in the handler; Clone() and Dispose()).
class GestureData {
 public:
  static constexpr int kMaxGestures = 16;

  GestureData() = default;
  GestureData(GestureData&&) noexcept = default;
  GestureData& operator=(GestureData&&) noexcept = default;
  GestureData(const GestureData&) = delete;
  GestureData& operator=(const GestureData&) = delete;

  int NumGestures() const { return count_; }
  std::span<const Gesture> Gestures() const {
    return {gestures_.data(), static_cast<size_t>(count_)};
  }
  uint64_t Timestamp() const { return timestamp_; }

  GestureData Clone() const;
  void Dispose();
  bool IsDisposed() const { return disposed_; }

  // For back ends.
  void reset(uint64_t timestamp);
  bool addGesture(const Gesture& gesture);

  bool sameContent(const GestureData& other) const;

 private:
  std::array<Gesture, kMaxGestures> gestures_{};
  int count_ = 0;
  uint64_t timestamp_ = 0;
  bool disposed_ = false;
};

}  // namespace orbek::bt
