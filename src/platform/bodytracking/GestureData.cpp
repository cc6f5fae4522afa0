/*
 * Fills, copies and empties a fixed array of gestures, of which only the first count_ entries are
 * valid.
 */
#include "platform/bodytracking/GestureData.h"

#include <algorithm>

namespace orbek::bt {

GestureData GestureData::Clone() const {
  GestureData copy;
  copy.gestures_ = gestures_;
  copy.count_ = count_;
  copy.timestamp_ = timestamp_;
  copy.disposed_ = disposed_;
  return copy;
}

void GestureData::Dispose() {
  // Old entries stay in the array; a zero count is what hides them from Gestures().
  count_ = 0;
  timestamp_ = 0;
  disposed_ = true;
}

void GestureData::reset(uint64_t timestamp) {
  count_ = 0;
  timestamp_ = timestamp;
  disposed_ = false;
}

// A seventeenth gesture is dropped and reported with false.
bool GestureData::addGesture(const Gesture& gesture) {
  if (count_ >= kMaxGestures)
    return false;
  gestures_[static_cast<size_t>(count_++)] = gesture;
  return true;
}

bool GestureData::sameContent(const GestureData& other) const {
  return timestamp_ == other.timestamp_ && std::ranges::equal(Gestures(), other.Gestures());
}

}  // namespace orbek::bt
