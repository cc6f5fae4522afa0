/*
 * Drives the tracking start-up call against a scripted Java class and checks the state it returns,
 * its log lines and how long it waits. The fixture registers a class whose init method stores the
 * callback, and replaces the poll sleep with a function that records the interval, so a wait costs
 * no real time. A test then chooses when the answer arrives: inside init, before the caller first
 * waits, or during a recorded sleep. The loader keeps its state in static members, so a later call
 * can see what an earlier one left.
 */
#include "tracking/TrackingLoader.h"

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "LogCapture.h"
#include "platform/app/JavaBridge.h"
#include "tracking/TrackingCallback.h"

namespace orbek {
namespace {

using std::chrono::milliseconds;

// The tracking runtime's Java side as a test scripts it: "init" keeps the callback and, if
// told to, answers at once; otherwise the test answers during a poll interval.
class TrackingLoaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    JavaClass tracker;
    tracker.name = TrackingLoader::kTrackerJavaClass;
    tracker.staticMethods[TrackingLoader::kInitMethod] =
        [this](const std::vector<JavaValue>& args) {
          ++initCalls;
          // The activity is argument 0 and the callback argument 1.
          callback = std::get<std::shared_ptr<JavaObject>>(args.at(1));
          if (answerInInit)
            answerInInit(*callback);
          return JavaResult::success(std::monostate{});
        };
    JavaBridge::registerClass(tracker);
    // Called from within InitTrackingLibraries() after init has stored the callback, so there is
    // an object to dereference here.
    TrackingLoader::setPollSleep([this](milliseconds interval) {
      sleeps.push_back(interval);
      if (answerInSleep)
        answerInSleep(*callback);
    });
  }

  static void succeed(JavaObject& cb) {
    cb.invoke("onInitSuccess", {std::make_shared<JavaObject>("ctx")});
  }
  // The id is captured by value because the returned function runs after this one has returned.
  static std::function<void(JavaObject&)> failWith(int32_t id) {
    return [id](JavaObject& cb) { cb.invoke("onInitFailure", {id}); };
  }

  testing::LogCapture log;
  int initCalls = 0;
  std::shared_ptr<JavaObject> callback;
  std::function<void(JavaObject&)> answerInInit;
  std::function<void(JavaObject&)> answerInSleep;
  std::vector<milliseconds> sleeps;
};

TEST_F(TrackingLoaderTest, SuccessIsReportedWithItsLogLines) {
  answerInInit = succeed;
  EXPECT_EQ(TrackingLoader::InitTrackingLibraries(), TrackingInitState::INIT_OK);
  EXPECT_EQ(callback->className(), "com.example.tracking.Tracker$TrackerCallback");
  EXPECT_TRUE(TrackingLoader::initComplete.load());
  EXPECT_EQ(log.lines(), (std::vector<std::string>{"info: InitTrackingLibraries() starts.",
                                                   "info: Tracker callback: onInitSuccess"}));
}

TEST_F(TrackingLoaderTest, EachFailureIdBecomesTheState) {
  struct Case {
    int32_t errorId;
    TrackingInitState expected;
  };
  const Case cases[] = {
      {1, TrackingInitState::INIT_TRACKING_MANAGER_NOT_INSTALLED},
      {2, TrackingInitState::INIT_TRACKING_RESOURCES_NOT_INSTALLED},
      {3, TrackingInitState::INIT_TRACKING_SERVICE_ERROR},
      {4, TrackingInitState::INIT_TRACKING_NOT_SUPPORTED},
      // Ids the runtime never sends still are failures, never a success.
      {0, TrackingInitState::INIT_TRACKING_SERVICE_ERROR},
      {9, TrackingInitState::INIT_TRACKING_SERVICE_ERROR},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.errorId);
    // Each pass starts up again on the same static state: id 4 leaves INIT_TRACKING_NOT_SUPPORTED,
    // and id 0 after it must turn that into INIT_TRACKING_SERVICE_ERROR.
    answerInInit = failWith(c.errorId);
    EXPECT_EQ(TrackingLoader::InitTrackingLibraries(), c.expected);
    EXPECT_TRUE(log.contains("info: Tracker callback: onInitFailure"));
  }
}

// An answer that comes while the caller waits ends the wait after that one interval.
TEST_F(TrackingLoaderTest, AnswerDuringTheFirstIntervalEndsTheWaitAfterIt) {
  answerInSleep = failWith(2);
  EXPECT_EQ(TrackingLoader::InitTrackingLibraries(),
            TrackingInitState::INIT_TRACKING_RESOURCES_NOT_INSTALLED);
  EXPECT_EQ(sleeps, std::vector<milliseconds>{milliseconds(50)});
}

TEST_F(TrackingLoaderTest, WaitsInFiftyMillisecondStepsUntilTheAnswer) {
  int intervals = 0;
  answerInSleep = [&intervals](JavaObject& cb) {
    // Stays silent for two polls and answers in the third, so the caller sleeps 3 x 50 = 150 ms in
    // all.
    if (++intervals == 3)
      succeed(cb);
  };
  EXPECT_EQ(TrackingLoader::InitTrackingLibraries(), TrackingInitState::INIT_OK);
  EXPECT_EQ(sleeps, std::vector<milliseconds>(3, milliseconds(50)));
}

TEST_F(TrackingLoaderTest, MissingJavaClassIsLoggedAndLeavesTheStateWithoutWaiting) {
  JavaBridge::unregisterClass(TrackingLoader::kTrackerJavaClass);
  // With no class there is nobody to answer and a wait would not end, so the call returns the
  // state it already holds.
  EXPECT_EQ(TrackingLoader::InitTrackingLibraries(),
            TrackingInitState::INIT_TRACKING_NOT_SUPPORTED);
  EXPECT_TRUE(log.contains(
      "error: Exception: java.lang.ClassNotFoundException: com.example.tracking.Tracker"));
  EXPECT_TRUE(sleeps.empty());
  EXPECT_FALSE(TrackingLoader::initComplete.load());
}

TEST_F(TrackingLoaderTest, FailedBridgeAfterASuccessReturnsTheEarlierAnswer) {
  answerInInit = succeed;
  ASSERT_EQ(TrackingLoader::InitTrackingLibraries(), TrackingInitState::INIT_OK);
  // The second call cannot reach Java, so its return value is the state left by the first, while
  // initComplete is already reset for the new attempt.
  JavaBridge::unregisterClass(TrackingLoader::kTrackerJavaClass);
  EXPECT_EQ(TrackingLoader::InitTrackingLibraries(), TrackingInitState::INIT_OK);
  // The new start-up has no answer of its own.
  EXPECT_FALSE(TrackingLoader::initComplete.load());
}

TEST_F(TrackingLoaderTest, ActivityAndCallbackArePassedInThatOrder) {
  std::vector<JavaValue> received;
  JavaClass tracker;
  tracker.name = TrackingLoader::kTrackerJavaClass;
  tracker.staticMethods[TrackingLoader::kInitMethod] = [&](const std::vector<JavaValue>& args) {
    received = args;
    // Answers through a fresh callback, not the one passed in: the result lands in the loader's
    // shared state, so this ends the wait too.
    TrackingCallback().onInitSuccess({});
    return JavaResult::success(std::monostate{});
  };
  // Takes the place of the class that SetUp registered under the same name.
  JavaBridge::registerClass(tracker);
  TrackingLoader::InitTrackingLibraries();
  ASSERT_EQ(received.size(), 2u);
  const auto activity = JavaBridge::getStaticField(JavaBridge::kPlayerActivityClass,
                                                   JavaBridge::kCurrentActivityField);
  // Comparing shared pointers checks that it is the very same activity object, not an equal one.
  EXPECT_EQ(std::get<std::shared_ptr<JavaObject>>(received[0]),
            std::get<std::shared_ptr<JavaObject>>(activity.value));
  EXPECT_NE(std::dynamic_pointer_cast<TrackingCallback>(
                std::get<std::shared_ptr<JavaObject>>(received[1])),
            nullptr);
}

}  // namespace
}  // namespace orbek
