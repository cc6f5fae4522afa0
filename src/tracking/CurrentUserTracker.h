#pragma once

#include <cstdint>
#include <optional>

#include "platform/bodytracking/Skeleton.h"
#include "platform/bodytracking/SkeletonData.h"
#include "platform/scene/Component.h"

namespace orbek {

template <class T>
class TypeBuilder;

// Picks the one tracked user the game follows and keeps following them for as long as the
// tracker reports them. A new user is always the first of the tracker's list; a user once
// chosen is never replaced by another while still present.
//
// Placed in a scene, the component survives scene loads from its start and hands the
// tracking manager's skeleton updates to the process-wide choice below, for the rest of the
// process.
class CurrentUserTracker : public Component {
 public:
  const char* typeName() const override { return "CurrentUserTracker"; }
  // What scene data may set (see registerTrackingComponents).
  static void reflect(TypeBuilder<CurrentUserTracker>& t);

  // The followed user's tracker id; 0 means nobody.
  static int32_t CurrentUser() { return currentUser; }
  // That user's skeleton from the latest skeleton update (the tracker's own copy); empty when
  // nobody is followed.
  static const std::optional<bt::Skeleton>& CurrentSkeleton() { return currentSkeleton; }

  // Follows the current user through one skeleton update.
  static void HandleSkeletonUpdate(const bt::SkeletonData& data);

  void onStart() override;

  // Returns the class-wide state to how a fresh process has it; listed with the module's
  // other class-state resets so the test harness can start every test clean.
  static void resetClassState();

 private:
  friend struct CurrentUserTrackerState;

  static inline int32_t currentUser = 0;
  static inline std::optional<bt::Skeleton> currentSkeleton;
  // The handler is subscribed once per process, however many trackers the scenes hold.
  static inline bool subscribed = false;
};

}  // namespace orbek
