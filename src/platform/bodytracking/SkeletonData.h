#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include "platform/bodytracking/Skeleton.h"

namespace orbek::bt {

// The skeleton tracker's update: every tracked user's skeleton, ordered by user id.
//
// Like every payload of the tracking runtime, the object a handler receives is the runtime's
// own and valid during the handler only: after the handler returns it is disposed (empty).
// Clone() makes a copy that the caller owns and that lives until its Dispose() (or its
// destruction). Copies are explicit: the type moves but does not copy.
class SkeletonData {
 public:
  static constexpr int kMaxUsers = 6;

  SkeletonData() = default;
  SkeletonData(SkeletonData&&) noexcept = default;
  SkeletonData& operator=(SkeletonData&&) noexcept = default;
  SkeletonData(const SkeletonData&) = delete;
  SkeletonData& operator=(const SkeletonData&) = delete;

  int NumUsers() const { return count_; }
  std::span<const Skeleton> Skeletons() const {
    return {skeletons_.data(), static_cast<size_t>(count_)};
  }
  // A copy of the skeleton of that user; empty when the user is not in this update.
  std::optional<Skeleton> GetSkeletonByID(int id) const;
  // When the sensor took the frame: microseconds on the tracker's clock.
  uint64_t Timestamp() const { return timestamp_; }

  SkeletonData Clone() const;
  // Releases the data: afterwards the object is empty and IsDisposed() is true.
  void Dispose();
  bool IsDisposed() const { return disposed_; }

  // For back ends: starts a new update (empty, not disposed) and adds skeletons to it.
  void reset(uint64_t timestamp);
  // False (and nothing added) when kMaxUsers skeletons are already there.
  bool addSkeleton(const Skeleton& skeleton);

  bool sameContent(const SkeletonData& other) const;

 private:
  std::array<Skeleton, kMaxUsers> skeletons_{};
  int count_ = 0;
  uint64_t timestamp_ = 0;
  bool disposed_ = false;
};

}  // namespace orbek::bt
