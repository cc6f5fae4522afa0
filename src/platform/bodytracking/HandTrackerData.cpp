/*
 * Keeps one update's hands per user in a fixed array whose first count_ entries are valid.
 */
#include "platform/bodytracking/HandTrackerData.h"

#include <algorithm>

namespace orbek::bt {

// Returns a copy, so the result outlives a later reset() or Dispose(); with duplicate ids the
// first entry wins.
std::optional<UserHands> HandTrackerData::GetUserHandsByID(int userId) const {
  for (const UserHands& hands : UsersHands())
    if (hands.UserId == userId)
      return hands;
  return std::nullopt;
}

HandTrackerData HandTrackerData::Clone() const {
  HandTrackerData copy;
  copy.users_ = users_;
  copy.count_ = count_;
  copy.timestamp_ = timestamp_;
  copy.disposed_ = disposed_;
  return copy;
}

void HandTrackerData::Dispose() {
  count_ = 0;
  timestamp_ = 0;
  disposed_ = true;
}

void HandTrackerData::reset(uint64_t timestamp) {
  count_ = 0;
  timestamp_ = timestamp;
  disposed_ = false;
}

// Appends without sorting or checking ids, so the caller must add users in id order, each once.
bool HandTrackerData::addUser(const UserHands& hands) {
  if (count_ >= kMaxUsers)
    return false;
  users_[static_cast<size_t>(count_++)] = hands;
  return true;
}

bool HandTrackerData::sameContent(const HandTrackerData& other) const {
  return timestamp_ == other.timestamp_ && std::ranges::equal(UsersHands(), other.UsersHands());
}

}  // namespace orbek::bt
