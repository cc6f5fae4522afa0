/*
 * Checks the start-up call that the game makes through the Java bridge, and the factory that puts
 * a tracking back end in place. A test installs a back end from options, calls the Java class by
 * its name, and the back end's responder then answers on an AnswerCatcher. The installed back end
 * is shared by the whole process, so each test installs its own and replaces what the one before
 * left. Where the answer comes from another thread, the test waits in awaitMethod before it reads
 * the rest.
 */
#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <thread>

#include "TempFolder.h"
#include "platform/app/JavaBridge.h"
#include "platform/bodytracking/JavaStartupResponder.h"
#include "platform/bodytracking/NoTrackingBackend.h"
#include "platform/bodytracking/SimulatedSensor.h"
#include "platform/bodytracking/Tracker.h"
#include "platform/bodytracking/TrackingBackendFactory.h"
#include "platform/bodytracking/TrackingRecorder.h"

namespace orbek::bt {
namespace {

// The game's side of the start-up: a Java callback that keeps the answer it gets.
class AnswerCatcher final : public JavaObject {
 public:
  // The interface name is what the responder checks: a plain Java object passed as the callback is
  // refused.
  AnswerCatcher() : JavaObject(JavaStartupResponder::kCallbackInterface) {}

  // Runs on the thread that answers. The fields are set under one lock, so whoever sees method_
  // filled also sees the error id and the thread that belong to it.
  JavaValue invoke(const std::string& method, const std::vector<JavaValue>& args) override {
    std::lock_guard lock(mutex_);
    method_ = method;
    // Only a failure's argument is read. After a success errorId_ stays 0, which matches the
    // failure id of 0 that the tests use for "no failure".
    if (method == "onInitFailure")
      errorId_ = std::get<int32_t>(args.at(0));
    thread_ = std::this_thread::get_id();
    answered_.notify_all();
    return {};
  }
  // Waits for the answer (the responder always gives one).
  std::string awaitMethod() {
    std::unique_lock lock(mutex_);
    // The condition also covers an answer that came before the wait began, whose notification
    // would otherwise be missed.
    answered_.wait(lock, [this] { return !method_.empty(); });
    return method_;
  }
  int errorId() {
    std::lock_guard lock(mutex_);
    return errorId_;
  }
  std::thread::id thread() {
    std::lock_guard lock(mutex_);
    return thread_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable answered_;
  std::string method_;
  int errorId_ = 0;
  std::thread::id thread_;
};

// The call the game makes: Tracker.init(currentActivity, callback).
JavaResult callInit(const std::shared_ptr<JavaObject>& callback) {
  const JavaResult activity = JavaBridge::getStaticField(JavaBridge::kPlayerActivityClass,
                                                         JavaBridge::kCurrentActivityField);
  return JavaBridge::callStatic(JavaStartupResponder::kClassName, JavaStartupResponder::kInitMethod,
                                {activity.value, callback});
}

// A failure id of 0 lets the start-up succeed, and 1 to 4 force that failure. With a delay of 0
// seconds the answer is due at once. A refused install is reported here and null is still
// returned.
std::shared_ptr<TrackingBackend> install(const std::string& tracker, int failureId = 0) {
  TrackingBackendOptions options;
  options.tracker = tracker;
  options.startupFailureId = failureId;
  options.startupDelaySeconds = 0.0;
  std::string error;
  auto backend = TrackingBackendFactory::install(options, error);
  EXPECT_NE(backend, nullptr) << error;
  return backend;
}

TEST(TrackingStartupTest, TheNoneBackEndHasNoStartupClassSoTheCallFailsLikeAMissingClass) {
  // Goes through sim first, so that a start-up class has been there: the call fails only if
  // installing none takes it away again.
  install("sim");
  install("none");
  const JavaResult result = callInit(std::make_shared<AnswerCatcher>());
  EXPECT_FALSE(result.ok);
  EXPECT_EQ(result.error, "java.lang.ClassNotFoundException: com.example.tracking.Tracker");
}

TEST(TrackingStartupTest, EachBackEndAnswersOnItsOwnThreadWithSuccessOrTheForcedFailure) {
  // The none back end appears here only with a forced failure. With id 2 it has a start-up class
  // that answers, while with id 0 the class is not found, as in the test above.
  const struct {
    std::string tracker;
    int failureId;
    std::string method;
  } cases[] = {
      {"sim", 0, "onInitSuccess"},
      {"sim", 1, "onInitFailure"},
      {"sim", 2, "onInitFailure"},
      {"sim", 3, "onInitFailure"},
      {"sim", 4, "onInitFailure"},
      {"none", 2, "onInitFailure"},
      {"replay:" + std::string(ORBEK_TEST_DATA) + "/sim-session.orbtrk", 0, "onInitSuccess"},
      {"replay:" + std::string(ORBEK_TEST_DATA) + "/sim-session.orbtrk", 4, "onInitFailure"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tracker + " " + std::to_string(c.failureId));
    install(c.tracker, c.failureId);
    auto catcher = std::make_shared<AnswerCatcher>();
    const JavaResult result = callInit(catcher);
    ASSERT_TRUE(result.ok) << result.error;
    // The wait comes first because errorId and thread hold only their defaults until the answer is
    // there.
    EXPECT_EQ(catcher->awaitMethod(), c.method);
    EXPECT_EQ(catcher->errorId(), c.failureId);
    EXPECT_NE(catcher->thread(), std::this_thread::get_id());
  }
}

TEST(TrackingStartupTest, HeldAnswersComeWhenReleasedAndAGoneBackEndStillAnswers) {
  auto sensor = std::dynamic_pointer_cast<SimulatedSensor>(install("sim"));
  ASSERT_NE(sensor, nullptr);
  sensor->startup().holdAnswers(true);
  auto first = std::make_shared<AnswerCatcher>();
  // An ok result says that the call was accepted, not that the start-up succeeded; the answer
  // comes separately through the callback.
  ASSERT_TRUE(callInit(first).ok);
  EXPECT_EQ(sensor->startup().calls(), 1);
  EXPECT_EQ(sensor->startup().answers(), 0);
  sensor->startup().holdAnswers(false);
  EXPECT_EQ(first->awaitMethod(), "onInitSuccess");

  // A call still waiting when the back end goes is answered then: nobody waits for ever.
  sensor->startup().holdAnswers(true);
  auto second = std::make_shared<AnswerCatcher>();
  ASSERT_TRUE(callInit(second).ok);
  // Both references have to go before the sensor does: this drops the test's own, and the install
  // that follows replaces the tracker's.
  sensor.reset();
  install("none");
  EXPECT_EQ(second->awaitMethod(), "onInitSuccess");
}

// Answers counted in engine frames: a call from another thread (the start-up worker) is
// answered by the frame that completes the count, on the frame's thread; the frame thread's own
// call, during which no frame can pass, at once; a back end that goes answers what still waits.
TEST(TrackingStartupTest, AnswersOnFramesComeAtTheSetFrame) {
  const std::string trackers[] = {"sim", "none",
                                  "replay:" + std::string(ORBEK_TEST_DATA) + "/sim-session.orbtrk"};
  for (const std::string& tracker : trackers) {
    SCOPED_TRACE(tracker);
    TrackingBackendOptions options;
    options.tracker = tracker;
    // Without a forced failure the none back end has no start-up class to call, so it gets id 3
    // while the other two succeed.
    options.startupFailureId = tracker == "none" ? 3 : 0;
    // The first two calls of advanceFrame must leave the answer waiting, and the third gives it.
    options.startupDelayFrames = 3;
    std::string error;
    auto backend = TrackingBackendFactory::install(options, error);
    ASSERT_NE(backend, nullptr) << error;
    // Belongs to the back end, so it must not be used after the reset and the new install at the
    // end of the loop.
    JavaStartupResponder& startup = *backend->startupResponder();

    auto fromWorker = std::make_shared<AnswerCatcher>();
    // Joined at once, so that the call is surely waiting before the first frame is counted. It
    // returns without its answer, or the join would never end.
    std::thread([&] { ASSERT_TRUE(callInit(fromWorker).ok); }).join();
    for (int frame = 1; frame <= 2; ++frame) {
      startup.advanceFrame();
      EXPECT_EQ(startup.answers(), 0) << "frame " << frame;
    }
    startup.advanceFrame();
    EXPECT_EQ(startup.answers(), 1);
    // No wait is needed here: advanceFrame calls the callback on this thread before it returns.
    EXPECT_EQ(fromWorker->thread(), std::this_thread::get_id());
    EXPECT_EQ(fromWorker->errorId(), options.startupFailureId);

    auto fromMain = std::make_shared<AnswerCatcher>();
    // No advanceFrame follows this call, so a counted answer would never come and awaitMethod
    // would block the test.
    ASSERT_TRUE(callInit(fromMain).ok);
    EXPECT_FALSE(fromMain->awaitMethod().empty());

    auto left = std::make_shared<AnswerCatcher>();
    std::thread([&] { ASSERT_TRUE(callInit(left).ok); }).join();
    // No frame passes after the worker's call, so only the replacement of the back end can bring
    // this answer.
    backend.reset();
    install("sim");
    EXPECT_FALSE(left->awaitMethod().empty());
  }
}

TEST(TrackingStartupTest, MalformedStartupCallsAreRefusedAsJavaWouldRefuseThem) {
  install("sim");
  const auto wrongCallback = std::make_shared<JavaObject>("java.lang.Object");
  // Each row is wrong in one respect only, so its message must come from that one check. The
  // refusal is returned in the result as the text of a Java exception; nothing is thrown in C++.
  const struct {
    const char* name;
    std::vector<JavaValue> args;
    std::string error;
  } cases[] = {
      {"no arguments", {}, "java.lang.IllegalArgumentException: init takes 2 arguments, got 0"},
      {"no activity",
       {std::monostate{}, std::make_shared<AnswerCatcher>()},
       "java.lang.IllegalArgumentException: init needs an activity"},
      {"not a callback",
       {std::make_shared<JavaObject>("android.app.Activity"), wrongCallback},
       "java.lang.IllegalArgumentException: init needs a "
       "com.example.tracking.Tracker$TrackerCallback"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const JavaResult result =
        JavaBridge::callStatic(JavaStartupResponder::kClassName, "init", c.args);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.error, c.error);
  }
}

// Only fills in options and installs nothing, so a table can hold them until its loop runs. Unlike
// install, it leaves the start-up delay at its default.
TrackingBackendOptions optionsFor(std::string tracker, int failureId = 0,
                                  std::filesystem::path recordFile = {}) {
  TrackingBackendOptions options;
  options.tracker = std::move(tracker);
  options.startupFailureId = failureId;
  options.recordFile = std::move(recordFile);
  return options;
}

TEST(TrackingStartupTest, TheFactoryRefusesWhatItCannotBuildAndChangesNothingThen) {
  // The record path in the last row leads through a subfolder "no" that is never made, so opening
  // the file fails whatever rights the user has.
  testing::TempFolder folder;
  install("sim");
  const struct {
    const char* name;
    TrackingBackendOptions options;
    std::string error;
  } cases[] = {
      {"unknown back end", optionsFor("quibbler"),
       "unknown tracking back end \"quibbler\" (none, sim or replay:FILE)"},
      {"replay without a file", optionsFor("replay:"),
       "unknown tracking back end \"replay:\" (none, sim or replay:FILE)"},
      {"missing replay file", optionsFor("replay:/no/such.orbtrk"),
       "tracking stream /no/such.orbtrk: no such file"},
      {"failure id out of range", optionsFor("sim", 5),
       "the tracking start-up failure id must be 1 to 4, not 5"},
      {"unwritable record file", optionsFor("sim", 0, folder.path() / "no" / "x"),
       "cannot write " + (folder.path() / "no" / "x").string() + ": No such file or directory"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    EXPECT_EQ(TrackingBackendFactory::install(c.options, error), nullptr);
    EXPECT_EQ(error, c.error);
    // Still the back end installed before the loop: a refused install returns null, fills in the
    // error and leaves the old one in place.
    EXPECT_EQ(Tracker::backend()->name(), "sim");
  }
}

TEST(TrackingStartupTest, TheRecordOptionRecordsWhateverBackEndRuns) {
  testing::TempFolder folder;
  const TrackingBackendOptions options = optionsFor("sim", 0, folder / "run.orbtrk");
  std::string error;
  ASSERT_NE(TrackingBackendFactory::install(options, error), nullptr) << error;
  // The install itself sets the recorder and creates the file; neither Init nor Run has been
  // called by then.
  ASSERT_NE(Tracker::recorder(), nullptr);
  EXPECT_EQ(Tracker::recorder()->file(), folder / "run.orbtrk");
  EXPECT_TRUE(std::filesystem::exists(folder / "run.orbtrk"));
}

}  // namespace
}  // namespace orbek::bt
