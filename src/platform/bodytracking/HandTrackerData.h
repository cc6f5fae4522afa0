#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include "platform/bodytracking/Vector3.h"

namespace orbek::bt {

// One hand as the hand tracker follows it.
struct Hand {
  // Where the hand is in the image, 0 to 1 from the left and from the top edge.
  float X = 0.0f;
  float Y = 0.0f;
  // The hand is closed (a grab).
  bool Click = false;
  // How firmly it is closed, 0 to 100.
  int Pressure = 0;
  // Position in millimetres, sensor frame.
  Vector3 Real;

  bool operator==(const Hand&) const = default;
};

// Both hands of one user; a hand the tracker does not see is empty.
struct UserHands {
  int UserId = 0;
  std::optional<Hand> LeftHand;
  std::optional<Hand> RightHand;

  bool operator==(const UserHands&) const = default;
};

// The hand tracker's update: the hands of every tracked user, ordered by user id. Payload
// rules as for SkeletonData (valid in the handler; Clone() and Dispose()).
class HandTrackerData {
 public:
  static constexpr int kMaxUsers = 6;

  HandTrackerData() = default;
  HandTrackerData(HandTrackerData&&) noexcept = default;
  HandTrackerData& operator=(HandTrackerData&&) noexcept = default;
  HandTrackerData(const HandTrackerData&) = delete;
  HandTrackerData& operator=(const HandTrackerData&) = delete;

  int NumUsers() const { return count_; }
  std::span<const UserHands> UsersHands() const {
    return {users_.data(), static_cast<size_t>(count_)};
  }
  std::optional<UserHands> GetUserHandsByID(int userId) const;
  uint64_t Timestamp() const { return timestamp_; }

  HandTrackerData Clone() const;
  void Dispose();
  bool IsDisposed() const { return disposed_; }

  // For back ends.
  void reset(uint64_t timestamp);
  bool addUser(const UserHands& hands);

  bool sameContent(const HandTrackerData& other) const;

 private:
  std::array<UserHands, kMaxUsers> users_{};
  int count_ = 0;
  uint64_t timestamp_ = 0;
  bool disposed_ = false;
};

}  // namespace orbek::bt
