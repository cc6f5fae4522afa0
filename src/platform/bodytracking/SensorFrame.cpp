/*
 * Resets, releases and compares a reusable frame, whose presence flags decide which payloads
 * count.
 */
#include "platform/bodytracking/SensorFrame.h"

namespace orbek::bt {

void SensorFrame::clear(uint64_t newTimestamp) {
  timestamp = newTimestamp;
  // Only the flags drop; the payloads keep what they held, so read a payload only when its flag is
  // set.
  hasSkeletons = hasHands = hasGestures = hasDepth = hasUser = hasColor = hasIssues = false;
}

void SensorFrame::disposeAll() {
  // The flags stay as they were, so empty() can still return false after this; clear() lowers
  // them.
  skeletons.Dispose();
  hands.Dispose();
  gestures.Dispose();
  depth.Dispose();
  user.Dispose();
  color.Dispose();
  issues.Dispose();
}

bool SensorFrame::empty() const {
  return !(hasSkeletons || hasHands || hasGestures || hasDepth || hasUser || hasColor || hasIssues);
}

bool SensorFrame::sameContent(const SensorFrame& other) const {
  if (timestamp != other.timestamp || hasSkeletons != other.hasSkeletons ||
      hasHands != other.hasHands || hasGestures != other.hasGestures ||
      hasDepth != other.hasDepth || hasUser != other.hasUser || hasColor != other.hasColor ||
      hasIssues != other.hasIssues)
    return false;
  // The flags are equal by now, so testing one side is enough. Leftovers in absent payloads are
  // never compared.
  return (!hasSkeletons || skeletons.sameContent(other.skeletons)) &&
         (!hasHands || hands.sameContent(other.hands)) &&
         (!hasGestures || gestures.sameContent(other.gestures)) &&
         (!hasDepth || depth.samePixels(other.depth)) &&
         (!hasUser || user.sameContent(other.user)) &&
         (!hasColor || color.samePixels(other.color)) &&
         (!hasIssues || issues.sameContent(other.issues));
}

}  // namespace orbek::bt
