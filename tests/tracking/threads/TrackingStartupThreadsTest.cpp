// The tracking manager's start-up worker against the main thread's frames, under
// ThreadSanitizer: the worker starts the libraries (answered from the sensor's own thread)
// and opens the tracker while the main thread runs frames, pauses and resumes, and other
// threads subscribe to the manager's events.
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/app/Application.h"
#include "tracking/TrackingFixture.h"

namespace orbek {
namespace {

using testing::ScriptedFrame;

class TrackingStartupThreads : public testing::TrackingFixture {
 protected:
  TrackingManager& addAsyncManager() {
    return addManager([](TrackingManager& m) { m.asyncInit = true; });
  }
  ScriptedFrame oneUser() {
    ScriptedFrame scripted;
    scripted.users = {1};
    return scripted;
  }
  void expectNoErrors() {
    for (const std::string& line : log.lines())
      EXPECT_NE(line.rfind("error: ", 0), 0u) << line;
  }
};

TEST_F(TrackingStartupThreads, WorkerOpensWhileFramesRunAndOthersSubscribe) {
  std::atomic<bool> stop{false};
  std::atomic<int> received{0};
  // Another thread keeps changing the subscribers of the skeleton event while it is raised.
  std::thread subscriber([&] {
    while (!stop.load()) {
      const Subscription s = TrackingManager::onSkeletonTrackerUpdate.subscribe(
          [&](const bt::SkeletonData& data) { received.fetch_add(data.NumUsers()); });
      TrackingManager::onSkeletonTrackerUpdate.unsubscribe(s);
    }
  });
  std::atomic<int> kept{0};
  TrackingManager::onSkeletonTrackerUpdate.subscribe(
      [&](const bt::SkeletonData&) { kept.fetch_add(1); });

  TrackingManager& m = addAsyncManager();
  advanceUntil([&] {
    backend->queue(oneUser());
    return m.trackingInitialized.load();
  });
  for (int i = 0; i < 50; ++i)
    frame(oneUser());
  stop.store(true);
  subscriber.join();

  EXPECT_GE(kept.load(), 50);
  EXPECT_EQ(backend->opens.load(), 1);
  expectNoErrors();
}

// Pauses and resumes come while the worker starts up and opens: whatever it was doing, the
// manager ends up open exactly when it is not paused, with nothing logged as a failure.
TEST_F(TrackingStartupThreads, PausesAndResumesDuringTheWorkersOpening) {
  TrackingManager& m = addAsyncManager();
  frame();  // start: pause and resume reports reach the manager from now on
  for (int cycle = 0; cycle < 40; ++cycle) {
    engine.pause();
    for (int i = 0; i < cycle % 3; ++i)
      frame();
    engine.resume();
    for (int i = 0; i < cycle % 2; ++i)
      frame(oneUser());
  }
  advanceUntil([&] { return m.trackingInitialized.load(); });
  std::atomic<int> skeletons{0};
  TrackingManager::onSkeletonTrackerUpdate.subscribe(
      [&](const bt::SkeletonData&) { skeletons.fetch_add(1); });
  frame(oneUser());
  EXPECT_GE(skeletons.load(), 1);  // frames queued while paused come too
  EXPECT_TRUE(bt::Tracker::isRunning());
  expectNoErrors();
}

// Disabling joins the worker, whatever it is doing; the manager can start a new one later.
TEST_F(TrackingStartupThreads, StopAndRestartTheWorker) {
  TrackingManager& m = addAsyncManager();
  for (int round = 0; round < 20; ++round) {
    m.setEnabled(false);
    EXPECT_FALSE(m._threadRunning.load());
    m.setEnabled(true);
    if (!m.trackingInitialized.load())
      m.StartTracking();
    if (round % 4 == 0)
      advanceUntil([&] { return m.trackingInitialized.load(); });
  }
  advanceUntil([&] { return m.trackingInitialized.load(); });
  engine.destroy(m.object());
  engine.flushDestroyed();
  EXPECT_FALSE(bt::Tracker::isInitialized());
  expectNoErrors();
}

// A headless run: the start-up answer comes on the frames and each frame waits for the worker,
// while pauses and resumes reopen the tracker; every opening lands at a frame, none in between.
TEST_F(TrackingStartupThreads, HeadlessFramesWaitForTheWorker) {
  Application::setPlatform(RuntimePlatform::Headless);
  backend->startup.answerOnFrames(2);
  TrackingManager& m = addAsyncManager();
  auto headlessFrame = [&] {
    backend->startup.advanceFrame();
    frame(oneUser());
  };
  for (int cycle = 0; cycle < 10; ++cycle) {
    if (cycle > 0) {
      engine.pause();
      engine.resume();
    }
    headlessFrame();
    EXPECT_FALSE(m.trackingInitialized.load()) << cycle;
    headlessFrame();
    EXPECT_TRUE(m.trackingInitialized.load()) << cycle;
  }
  expectNoErrors();
}

}  // namespace
}  // namespace orbek
