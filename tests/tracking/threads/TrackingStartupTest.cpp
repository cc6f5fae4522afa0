// The start-up hand-over on its own: the worker's steps are gates the test opens, so each
// order of the worker's and the main thread's moves is taken exactly, never by chance.
#include "tracking/TrackingStartup.h"

#include <atomic>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>

#include <gtest/gtest.h>

#include "LogCapture.h"

namespace orbek {
namespace {

using Phase = TrackingStartup::Phase;

// Lets the worker through once the test opens it.
class Gate {
 public:
  explicit Gate(bool open) : open_(open) {}
  void open() {
    open_.store(true);
    open_.notify_all();
  }
  void pass() const { open_.wait(false); }
  bool isOpen() const { return open_.load(); }

 private:
  std::atomic<bool> open_;
};

// Gives way until `done`; the worker it waits for is never held by the test meanwhile.
template <class Done>
void waitFor(Done done) {
  while (!done())
    std::this_thread::yield();
}

// The owner's steps, counted, with gates at the start-up answer and at the opening.
struct ScriptedSteps final : TrackingStartup::Steps {
  explicit ScriptedSteps(bool holdAnswer = false, bool holdOpening = false)
      : answerGate(!holdAnswer), openingGate(!holdOpening) {}

  TrackingInitState startLibraries() override {
    workerThread = std::this_thread::get_id();
    startUps.fetch_add(1);
    inStartUp.store(true);
    answerGate.pass();
    inStartUp.store(false);
    return answer.load();
  }
  TrackerModules openRuntime() override {
    inOpening.store(true);
    openingGate.pass();
    inOpening.store(false);
    openings.fetch_add(1);
    if (refuseOpening.load())
      throw std::runtime_error("sensor refused");
    TrackerModules opened;
    // Takes over `token`, so that the test sees when the modules are freed.
    opened.skeleton = std::shared_ptr<bt::SkeletonTracker>(std::exchange(token, nullptr), nullptr);
    return opened;
  }
  bool modulesAlive(const TrackerModules&) const override { return alive.load(); }
  void takeUp(TrackerModules) override {
    takeUpThread = std::this_thread::get_id();
    if (refuseStream.load())
      throw std::runtime_error("stream refused");
    takeUps.fetch_add(1);
    open.store(true);
  }
  void releaseRuntime() override { releases.fetch_add(1); }
  bool runtimeOpen() const override { return open.load(); }
  // As with the real answer, which is seen the moment it is given.
  bool answerAwaitsFrames() const override { return inStartUp.load() && !answerGate.isOpen(); }

  Gate answerGate;
  Gate openingGate;
  std::atomic<TrackingInitState> answer{TrackingInitState::INIT_OK};
  std::atomic<bool> refuseOpening{false};
  std::atomic<bool> refuseStream{false};
  std::atomic<bool> alive{true};
  std::atomic<bool> open{false};
  std::atomic<bool> inStartUp{false};
  std::atomic<bool> inOpening{false};
  std::atomic<int> startUps{0};
  std::atomic<int> openings{0};
  std::atomic<int> takeUps{0};
  std::atomic<int> releases{0};
  std::thread::id workerThread;
  std::thread::id takeUpThread;
  std::shared_ptr<int> token = std::make_shared<int>(0);
};

TEST(TrackingStartup, AnswerAfterTheFrameAsksIsTakenUpAtALaterFrame) {
  ScriptedSteps steps(/*holdAnswer=*/true);
  TrackingStartup startup(steps);
  EXPECT_EQ(startup.phase(), Phase::NoWorker);
  startup.start();
  startup.waitUntilSettled();
  EXPECT_EQ(startup.phase(), Phase::Working);
  EXPECT_TRUE(startup.openingPending());
  EXPECT_FALSE(startup.tryEnterRuntime());  // the worker holds the runtime: the pump stands aside
  startup.adopt();
  EXPECT_EQ(steps.takeUps.load(), 0);

  steps.answerGate.open();
  startup.waitUntilSettled();
  EXPECT_EQ(startup.phase(), Phase::HandedOver);
  EXPECT_EQ(steps.openings.load(), 1);
  EXPECT_FALSE(steps.open.load());  // nothing is taken up on the worker
  startup.adopt();
  EXPECT_EQ(steps.takeUps.load(), 1);
  EXPECT_EQ(steps.takeUpThread, std::this_thread::get_id());
  EXPECT_NE(steps.workerThread, std::this_thread::get_id());
  EXPECT_EQ(startup.phase(), Phase::Idle);
  EXPECT_FALSE(startup.openingPending());
  ASSERT_TRUE(startup.tryEnterRuntime());
  startup.leaveRuntime();
  EXPECT_EQ(steps.startUps.load(), 1);
}

TEST(TrackingStartup, AnswerBeforeTheFrameAsksWaitsInTheSlot) {
  ScriptedSteps steps;
  TrackingStartup startup(steps);
  startup.start();
  startup.waitUntilSettled();
  EXPECT_EQ(startup.phase(), Phase::HandedOver);
  EXPECT_TRUE(startup.handOverPending());
  startup.adopt();
  EXPECT_EQ(startup.phase(), Phase::Idle);
  EXPECT_FALSE(startup.handOverPending());
  EXPECT_TRUE(steps.open.load());
  startup.adopt();  // nothing more to take up
  EXPECT_EQ(steps.takeUps.load(), 1);
  EXPECT_EQ(steps.releases.load(), 0);
}

// Whatever fails, the worker ends for good: asking again starts no second start-up, until a
// stop and a new start.
TEST(TrackingStartup, FailedStartUpGivesUpUntilRestarted) {
  struct Case {
    const char* name;
    TrackingInitState answer;
    bool refuseOpening, refuseStream;
    int releases;
    const char* logged;
  };
  const Case cases[] = {
      {"not installed", TrackingInitState::INIT_TRACKING_MANAGER_NOT_INSTALLED, false, false, 0,
       nullptr},
      {"no resources", TrackingInitState::INIT_TRACKING_RESOURCES_NOT_INSTALLED, false, false, 0,
       nullptr},
      {"service error", TrackingInitState::INIT_TRACKING_SERVICE_ERROR, false, false, 0, nullptr},
      {"not supported", TrackingInitState::INIT_TRACKING_NOT_SUPPORTED, false, false, 0, nullptr},
      {"opening refused", TrackingInitState::INIT_OK, true, false, 1, "error: sensor refused"},
      {"stream refused", TrackingInitState::INIT_OK, false, true, 1, "error: stream refused"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::LogCapture log;
    ScriptedSteps steps;
    steps.answer.store(c.answer);
    steps.refuseOpening.store(c.refuseOpening);
    steps.refuseStream.store(c.refuseStream);
    TrackingStartup startup(steps);
    startup.start();
    startup.waitUntilSettled();
    startup.adopt();
    startup.waitUntilSettled();
    EXPECT_EQ(startup.phase(), Phase::GaveUp);
    EXPECT_TRUE(startup.gaveUp());
    EXPECT_TRUE(startup.running().load());  // still counts as running: no second worker
    EXPECT_FALSE(startup.openingPending());
    EXPECT_FALSE(steps.open.load());
    EXPECT_EQ(steps.releases.load(), c.releases);
    if (c.logged)
      EXPECT_TRUE(log.contains(c.logged));
    else
      EXPECT_TRUE(log.lines().empty());

    startup.requestOpen();
    startup.waitUntilSettled();
    startup.adopt();
    EXPECT_EQ(steps.startUps.load(), 1);

    startup.stop();
    EXPECT_EQ(startup.phase(), Phase::NoWorker);
    steps.answer.store(TrackingInitState::INIT_OK);
    steps.refuseOpening.store(false);
    steps.refuseStream.store(false);
    startup.start();
    startup.waitUntilSettled();
    startup.adopt();
    EXPECT_EQ(steps.startUps.load(), 2);
    EXPECT_TRUE(steps.open.load());
    EXPECT_EQ(startup.phase(), Phase::Idle);
  }
}

// A pause while the answer is awaited: the pass still opens the runtime, the frame finds it
// unwanted and releases it, and the resume starts the libraries again.
TEST(TrackingStartup, ClosedDuringTheStartUpIsReleasedAndReopenedWhenAsked) {
  ScriptedSteps steps(/*holdAnswer=*/true);
  TrackingStartup startup(steps);
  startup.start();
  startup.waitUntilSettled();
  startup.beginClose();
  startup.finishClose();
  EXPECT_FALSE(startup.openWanted());
  EXPECT_FALSE(startup.openingPending());
  steps.answerGate.open();
  startup.waitUntilSettled();
  EXPECT_EQ(startup.phase(), Phase::HandedOver);
  startup.adopt();
  EXPECT_EQ(steps.takeUps.load(), 0);
  EXPECT_EQ(steps.releases.load(), 1);
  EXPECT_EQ(startup.phase(), Phase::Idle);
  EXPECT_EQ(steps.startUps.load(), 1);  // unwanted, the worker waits

  startup.requestOpen();
  startup.waitUntilSettled();
  startup.adopt();
  EXPECT_EQ(steps.startUps.load(), 2);
  EXPECT_EQ(steps.takeUps.load(), 1);
  EXPECT_TRUE(steps.open.load());
}

// Modules of a runtime released since they were opened are not taken up, even when the
// runtime is wanted again by then.
TEST(TrackingStartup, ModulesOfAReleasedRuntimeAreNotTakenUp) {
  ScriptedSteps steps;
  steps.alive.store(false);
  TrackingStartup startup(steps);
  startup.start();
  startup.waitUntilSettled();
  startup.adopt();
  EXPECT_EQ(steps.takeUps.load(), 0);
  EXPECT_EQ(steps.releases.load(), 1);
  // Still closed and wanted: the worker starts up again.
  startup.waitUntilSettled();
  EXPECT_EQ(steps.startUps.load(), 2);
}

// The opening fails because the main thread closed the runtime meanwhile: not a failure of
// the start-up. An opening that fails on its own is one (FailedStartUpGivesUpUntilRestarted).
TEST(TrackingStartup, OpeningBrokenByACloseIsNoFailure) {
  testing::LogCapture log;
  ScriptedSteps steps(/*holdAnswer=*/false, /*holdOpening=*/true);
  steps.refuseOpening.store(true);
  TrackingStartup startup(steps);
  startup.start();
  waitFor([&] { return steps.inOpening.load(); });
  startup.beginClose();
  startup.finishClose();
  steps.openingGate.open();
  startup.waitUntilSettled();
  EXPECT_EQ(startup.phase(), Phase::Idle);
  EXPECT_FALSE(startup.gaveUp());
  EXPECT_EQ(steps.releases.load(), 1);  // the half-opened runtime
  EXPECT_TRUE(log.lines().empty());

  steps.refuseOpening.store(false);
  startup.requestOpen();
  startup.waitUntilSettled();
  startup.adopt();
  EXPECT_TRUE(steps.open.load());
  EXPECT_EQ(steps.startUps.load(), 2);
}

// The worker does not start while the main thread's pump holds the runtime.
TEST(TrackingStartup, WorkerWaitsForThePumpToLeaveTheRuntime) {
  ScriptedSteps steps;
  TrackingStartup startup(steps);
  ASSERT_TRUE(startup.tryEnterRuntime());
  startup.start();
  EXPECT_FALSE(startup.settled());
  EXPECT_EQ(steps.startUps.load(), 0);
  startup.leaveRuntime();
  startup.waitUntilSettled();
  EXPECT_EQ(steps.startUps.load(), 1);
  EXPECT_EQ(startup.phase(), Phase::HandedOver);
}

// A stop (the manager disabled, or destroyed) while the answer is awaited waits for the
// answer; the pass still opens the runtime and leaves its modules in the slot, where the next
// frame finds them, or the start-up's end frees them.
TEST(TrackingStartup, StopDuringTheStartUpWaitsForThePass) {
  for (bool adoptAfterStop : {true, false}) {
    SCOPED_TRACE(adoptAfterStop ? "taken up after the stop" : "freed with the start-up");
    ScriptedSteps steps(/*holdAnswer=*/true);
    const std::weak_ptr<int> modules = steps.token;
    std::optional<TrackingStartup> startup(std::in_place, steps);
    startup->start();
    startup->waitUntilSettled();
    std::thread stopper([&] { startup->stop(); });
    waitFor([&] { return !startup->running().load(); });
    EXPECT_EQ(startup->phase(), Phase::NoWorker);
    EXPECT_TRUE(startup->settled());
    steps.answerGate.open();
    stopper.join();
    EXPECT_EQ(steps.openings.load(), 1);
    EXPECT_TRUE(startup->handOverPending());
    EXPECT_FALSE(modules.expired());
    if (adoptAfterStop) {
      startup->adopt();
      EXPECT_EQ(steps.takeUps.load(), 1);
    }
    startup.reset();
    EXPECT_TRUE(modules.expired());
    EXPECT_EQ(steps.startUps.load(), 1);
  }
}

}  // namespace
}  // namespace orbek
