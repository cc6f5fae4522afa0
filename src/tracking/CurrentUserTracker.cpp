/*
 * Feeds skeleton updates into one process-wide choice of user, with the id and its skeleton set
 * together or cleared together by the time the handler returns.
 */
#include "tracking/CurrentUserTracker.h"

#include "platform/scene/SceneObject.h"
#include "platform/scene/TypeBuilder.h"
#include "tracking/TrackingManager.h"

namespace orbek {

struct CurrentUserTrackerState {
  static void reset() {
    CurrentUserTracker::currentUser = 0;
    CurrentUserTracker::currentSkeleton.reset();
    // Goes with the manager's reset, which empties the event: with only one of the two, onStart
    // would subscribe twice or not at all.
    CurrentUserTracker::subscribed = false;
  }
};

void CurrentUserTracker::resetClassState() {
  CurrentUserTrackerState::reset();
}

void CurrentUserTracker::onStart() {
  object().markSurviveLoads();
  if (subscribed)
    return;
  subscribed = true;
  TrackingManager::onSkeletonTrackerUpdate.subscribe(&HandleSkeletonUpdate);
}

void CurrentUserTracker::HandleSkeletonUpdate(const bt::SkeletonData& data) {
  if (data.IsDisposed() || data.NumUsers() == 0) {
    currentUser = 0;
    currentSkeleton.reset();
    return;
  }
  if (currentUser != 0) {
    currentSkeleton = data.GetSkeletonByID(currentUser);
    if (currentSkeleton)
      return;  // the same user stays current
    // Following 3 when only 5 and 7 are listed, the lookup is empty and 5 takes over within this
    // same update.
    currentUser = 0;
  }
  const bt::Skeleton& first = data.Skeletons().front();
  currentUser = first.ID;
  currentSkeleton = first;
}

void CurrentUserTracker::reflect(TypeBuilder<CurrentUserTracker>&) {}

}  // namespace orbek
