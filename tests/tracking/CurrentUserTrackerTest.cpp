#include "tracking/CurrentUserTracker.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/scene/Engine.h"
#include "tracking/TrackingManager.h"

namespace orbek {
namespace {

// A skeleton update listing these users in this order; each user's head is at x = id.
bt::SkeletonData updateWith(const std::vector<int>& users) {
  bt::SkeletonData data;
  data.reset(0);
  for (int id : users) {
    bt::Skeleton skeleton;
    skeleton.ID = id;
    skeleton.joint(bt::JointType::Head).Real = {static_cast<float>(id), 0, 0};
    data.addSkeleton(skeleton);
  }
  return data;
}

TEST(CurrentUserTracker, FollowsOneUserThroughUpdates) {
  struct Case {
    std::string name;
    std::vector<std::vector<int>> updates;  // users of each update, in list order
    int expected;                           // the current user after the last one
  };
  const Case cases[] = {
      {"nobody at first", {}, 0},
      {"first of the list is picked", {{3, 5}}, 3},
      {"first of the list is picked whatever its id", {{5, 3}}, 5},
      {"followed user stays while present", {{5}, {3, 5}}, 5},
      {"followed user lost, another taken in the same update", {{5}, {3}}, 3},
      {"followed user lost and nobody else", {{5}, {}}, 0},
      {"a lost user is found again", {{5}, {}, {5}}, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CurrentUserTracker::HandleSkeletonUpdate(updateWith({}));
    for (const auto& users : c.updates)
      CurrentUserTracker::HandleSkeletonUpdate(updateWith(users));
    EXPECT_EQ(CurrentUserTracker::CurrentUser(), c.expected);
    const auto& skeleton = CurrentUserTracker::CurrentSkeleton();
    ASSERT_EQ(skeleton.has_value(), c.expected != 0);
    if (skeleton) {
      EXPECT_EQ(skeleton->ID, c.expected);
      EXPECT_EQ(skeleton->GetJoint(bt::JointType::Head).Real.X, static_cast<float>(c.expected));
    }
  }
}

// The current skeleton is the tracker's own copy: it outlives the update it came from.
TEST(CurrentUserTracker, KeepsItsOwnCopyOfTheSkeleton) {
  {
    bt::SkeletonData data = updateWith({4});
    CurrentUserTracker::HandleSkeletonUpdate(data);
    data.Dispose();
  }
  ASSERT_TRUE(CurrentUserTracker::CurrentSkeleton());
  EXPECT_EQ(CurrentUserTracker::CurrentSkeleton()->GetJoint(bt::JointType::Head).Real.X, 4.0f);
}

TEST(CurrentUserTracker, DisposedUpdateMeansNobody) {
  CurrentUserTracker::HandleSkeletonUpdate(updateWith({2}));
  bt::SkeletonData gone = updateWith({2});
  gone.Dispose();
  CurrentUserTracker::HandleSkeletonUpdate(gone);
  EXPECT_EQ(CurrentUserTracker::CurrentUser(), 0);
  EXPECT_FALSE(CurrentUserTracker::CurrentSkeleton());
}

// At start the component survives loads and follows the manager's skeleton updates, once per
// process however many trackers there are; destroyed, its handler stays.
TEST(CurrentUserTracker, StartSubscribesOnceAndSurvivesLoads) {
  Engine engine;
  SceneObject& first = engine.createObject("Users");
  first.addComponent<CurrentUserTracker>();
  engine.createObject("MoreUsers").addComponent<CurrentUserTracker>();
  engine.advanceFrame(0.02f);
  EXPECT_EQ(&first.scene(), &engine.persistentScene());
  EXPECT_EQ(TrackingManager::onSkeletonTrackerUpdate.size(), 1u);

  engine.destroy(first);
  engine.advanceFrame(0.02f);
  TrackingManager::onSkeletonTrackerUpdate.raise(updateWith({7}));
  EXPECT_EQ(CurrentUserTracker::CurrentUser(), 7);
}

}  // namespace
}  // namespace orbek
