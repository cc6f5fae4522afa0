// The simulated person in front of the simulated sensor, through the tracker, the tracking
// manager and the current user tracker, as the running game has them; and the same stream
// recorded and played back.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "LogCapture.h"
#include "platform/bodytracking/ReplayBackend.h"
#include "platform/bodytracking/SimulatedSensor.h"
#include "platform/bodytracking/Tracker.h"
#include "platform/bodytracking/TrackingRecorder.h"
#include "platform/input/InputSystem.h"
#include "platform/scene/Engine.h"
#include "tracking/CurrentUserTracker.h"
#include "tracking/ScriptedBackend.h"
#include "tracking/TrackingLoader.h"
#include "tracking/TrackingManager.h"

namespace orbek {
namespace {

// Game time of one engine frame, in seconds. run(0.5f) makes about fifteen such steps; the
// rounding of the float sum may add one more.
constexpr float kFrame = 1.0f / 30.0f;

bt::SimulatedSensorSettings instantStartUp() {
  bt::SimulatedSensorSettings settings;
  settings.startupDelaySeconds = 0.0;
  return settings;
}

// Every skeleton update the manager raises, as the tracker's own copies.
struct SkeletonLog {
  struct Update {
    uint64_t timestamp;
    std::vector<bt::Skeleton> skeletons;
    // Compares the timestamp, then the skeletons one by one in list order, so a missing skeleton
    // makes two updates unequal.
    bool operator==(const Update&) const = default;
  };
  std::vector<Update> updates;
  // The subscribed lambda keeps a pointer to this log and nothing here unsubscribes it, so the log
  // must not move or die while the event can still be raised.
  void listen() {
    TrackingManager::onSkeletonTrackerUpdate.subscribe([this](const bt::SkeletonData& data) {
      updates.push_back({data.Timestamp(), {data.Skeletons().begin(), data.Skeletons().end()}});
    });
  }
};

class TrackingEndToEnd : public ::testing::Test {
 protected:
  TrackingEndToEnd() : sensor(std::make_shared<bt::SimulatedSensor>(instantStartUp())) {
    engine.system<InputSystem>();
    TrackingLoader::setPollSleep(testing::passPollInterval);
    bt::Tracker::setBackend(sensor);
  }

  void startGame() {
    manager = engine.createObject("TrackingManager").addComponent<TrackingManager>();
    engine.createObject("CurrentUser").addComponent<CurrentUserTracker>();
  }

  void run(float seconds) {
    for (float t = 0.0f; t < seconds; t += kFrame)
      engine.advanceFrame(kFrame);
  }
  // Runs until the person's walk or motion is over.
  void runWhileBusy(const bt::SimulatedPerson& person) {
    // 600 frames are twenty seconds of game time, a ceiling that turns an endless walk into a
    // failed assertion instead of a hang.
    for (int i = 0; i < 600 && person.busy(); ++i)
      engine.advanceFrame(kFrame);
    ASSERT_FALSE(person.busy());
    run(0.2f);
  }

  // Reads through the optional without checking it, so a user must be followed when this is
  // called.
  glm::vec3 currentWaist() const {
    return glm::vec3(CurrentUserTracker::CurrentSkeleton()->GetJoint(bt::JointType::Waist).Real.X,
                     CurrentUserTracker::CurrentSkeleton()->GetJoint(bt::JointType::Waist).Real.Y,
                     CurrentUserTracker::CurrentSkeleton()->GetJoint(bt::JointType::Waist).Real.Z);
  }
  // The reference for currentWaist(): the body as the sensor places it, turned into runtime
  // coordinates so that the two can be compared directly.
  glm::vec3 trueWaist(const bt::SimulatedPerson& person) const {
    const bt::Vector3 v =
        sensor->geometry().toRuntime(sensor->bodyOf(person).at(bt::JointType::Waist));
    return {v.X, v.Y, v.Z};
  }

  testing::LogCapture log;
  // Members are destroyed in reverse order: the engine with its managers goes before this
  // reference to the sensor and before the log.
  std::shared_ptr<bt::SimulatedSensor> sensor;
  Engine engine;
  TrackingManager* manager = nullptr;
};

TEST_F(TrackingEndToEnd, CurrentUserFollowsLosesAndRegainsThePerson) {
  startGame();
  bt::SimulatedPerson& person = sensor->person();
  run(0.5f);
  ASSERT_NE(CurrentUserTracker::CurrentUser(), 0);
  EXPECT_EQ(CurrentUserTracker::CurrentUser(), sensor->userIdOf(person));
  EXPECT_LT(glm::distance(currentWaist(), trueWaist(person)), 1.0f);  // millimetres

  // Half a metre to the side: the skeleton follows.
  person.setFloorPosition({0.5f, 2.5f});
  run(0.2f);
  EXPECT_LT(glm::distance(currentWaist(), trueWaist(person)), 1.0f);
  // Half a metre is 500 mm, so 400 leaves a margin yet rules out a skeleton that stayed near the
  // middle.
  EXPECT_GT(currentWaist().x, 400.0f);

  person.stepOut();
  runWhileBusy(person);
  EXPECT_EQ(CurrentUserTracker::CurrentUser(), 0);
  EXPECT_FALSE(CurrentUserTracker::CurrentSkeleton());

  person.stepIn();
  runWhileBusy(person);
  EXPECT_NE(CurrentUserTracker::CurrentUser(), 0);
  EXPECT_EQ(CurrentUserTracker::CurrentUser(), sensor->userIdOf(person));
}

TEST_F(TrackingEndToEnd, SecondPersonTakesOverWhenTheFirstLeaves) {
  bt::SimulatedPerson& first = sensor->person();
  // Added before the game starts, so that both people are there from the beginning and the first
  // of the list is the one picked.
  bt::SimulatedPerson* second = sensor->addSecondPerson();
  ASSERT_NE(second, nullptr);
  startGame();
  run(0.5f);
  const int firstId = sensor->userIdOf(first);
  const int secondId = sensor->userIdOf(*second);
  ASSERT_NE(firstId, 0);
  ASSERT_NE(secondId, 0);
  EXPECT_EQ(CurrentUserTracker::CurrentUser(), firstId);

  first.stepOut();
  runWhileBusy(first);
  EXPECT_EQ(CurrentUserTracker::CurrentUser(), secondId);

  // Back in view, the first person does not take the place back.
  first.stepIn();
  runWhileBusy(first);
  EXPECT_NE(sensor->userIdOf(first), 0);
  EXPECT_EQ(CurrentUserTracker::CurrentUser(), secondId);
}

TEST_F(TrackingEndToEnd, RecordedAndReplayedStreamYieldsTheSameSkeletons) {
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() /
      ("orbek-tracking-e2e-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
       ".orbtrk");
  std::string error;
  auto recorder = bt::TrackingRecorder::create(file, sensor->fieldOfView(), error);
  ASSERT_TRUE(recorder) << error;
  bt::Tracker::setRecorder(recorder);

  SkeletonLog recorded;
  recorded.listen();
  startGame();
  bt::SimulatedPerson& person = sensor->person();
  run(0.3f);
  person.setLean(15.0f);
  person.punch(bt::SimHand::Right);
  run(0.5f);
  const int followed = CurrentUserTracker::CurrentUser();
  engine.destroy(manager->object());
  engine.flushDestroyed();  // the tracker is closed: nothing more is recorded
  // Closed before the load below reads the file, and detached so that the replay is not recorded
  // in turn.
  recorder->close();
  bt::Tracker::setRecorder(nullptr);
  // About 24 frames were run; asking for more than ten keeps the final comparison from passing on
  // two empty logs.
  ASSERT_GT(recorded.updates.size(), 10u);
  ASSERT_NE(followed, 0);

  bt::ReplaySettings replaySettings;
  // Looping could raise the first updates again and make the replayed list longer than the
  // recorded one.
  replaySettings.loop = false;
  replaySettings.startupDelaySeconds = 0.0;
  auto replay = bt::ReplayBackend::load(file, replaySettings, error);
  ASSERT_TRUE(replay) << error;
  bt::Tracker::setBackend(replay);
  // Removes the first log's subscription; otherwise the replay would be appended to
  // recorded.updates as well and the comparison would no longer hold.
  TrackingManager::onSkeletonTrackerUpdate.clear();
  SkeletonLog replayed;
  replayed.listen();
  startGame();
  // Stops once the last recorded frame has been played, with 600 frames as the ceiling if playback
  // stalls.
  for (int i = 0; i < 600 && replay->framesPlayed() < replay->frameCount(); ++i)
    engine.advanceFrame(kFrame);

  EXPECT_EQ(replayed.updates, recorded.updates);
  EXPECT_EQ(CurrentUserTracker::CurrentUser(), followed);
  std::filesystem::remove(file);
}

}  // namespace
}  // namespace orbek
