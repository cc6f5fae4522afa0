/*
 * Keeps skeletons in a fixed array of which the first count_ entries are valid. A back end calls
 * reset(), then addSkeleton() per user; Dispose() empties the object again.
 */
#include "platform/bodytracking/SkeletonData.h"

#include <algorithm>

namespace orbek::bt {

std::optional<Skeleton> SkeletonData::GetSkeletonByID(int id) const {
  for (const Skeleton& skeleton : Skeletons())
    if (skeleton.ID == id)
      return skeleton;
  return std::nullopt;
}

SkeletonData SkeletonData::Clone() const {
  SkeletonData copy;
  // Copies the whole array, so the clone shares nothing with the source.
  copy.skeletons_ = skeletons_;
  copy.count_ = count_;
  copy.timestamp_ = timestamp_;
  copy.disposed_ = disposed_;
  return copy;
}

void SkeletonData::Dispose() {
  // Old entries stay in the array, but Skeletons() no longer reaches them.
  count_ = 0;
  timestamp_ = 0;
  disposed_ = true;
}

void SkeletonData::reset(uint64_t timestamp) {
  count_ = 0;
  timestamp_ = timestamp;
  disposed_ = false;
}

bool SkeletonData::addSkeleton(const Skeleton& skeleton) {
  if (count_ >= kMaxUsers)
    return false;
  skeletons_[static_cast<size_t>(count_++)] = skeleton;
  return true;
}

bool SkeletonData::sameContent(const SkeletonData& other) const {
  return timestamp_ == other.timestamp_ && std::ranges::equal(Skeletons(), other.Skeletons());
}

}  // namespace orbek::bt
