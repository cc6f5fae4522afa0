/*
 * Drives the static Tracker and its modules with a scripted back end, so that no sensor is needed
 * and time stands still. A test queues planned frames and calls Tracker::Update, which polls the
 * back end until nothing is waiting and raises the modules' events from each frame. The Tracker is
 * shared by the whole process, so the fixture puts a new back end and clock in place before each
 * test. Init has to come before Create and Run, and the back end hands out no frame until it is
 * started.
 */
#include "platform/bodytracking/Tracker.h"

#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/bodytracking/ColorSensor.h"
#include "platform/bodytracking/DepthSensor.h"
#include "platform/bodytracking/GestureRecognizer.h"
#include "platform/bodytracking/HandTracker.h"
#include "platform/bodytracking/SkeletonTracker.h"
#include "platform/bodytracking/TrackerException.h"
#include "platform/bodytracking/TrackingBackend.h"
#include "platform/bodytracking/TrackingRecorder.h"
#include "platform/bodytracking/UserTracker.h"

namespace orbek::bt {
namespace {

// Hands the tracker the frames a test queued, one per poll, whatever time it is.
class QueuedBackend final : public TrackingBackend {
 public:
  // What varies from frame to frame. A plan written as {} is user 1 with a skeleton and a push
  // gesture, but no images and no issue.
  struct Planned {
    int userId = 1;
    bool images = false;
    bool issue = false;
  };

  std::string name() const override { return "queued"; }
  void open(TrackerMode) override { ++opens; }
  void start(double) override { started = true; }
  void close() override { started = false; }
  // The request is stored before the early return, so a poll that finds the queue empty, or the
  // back end not started, updates lastRequest too.
  bool poll(double, const FrameRequest& wanted, SensorFrame& frame) override {
    lastRequest = wanted;
    if (!started || queue.empty())
      return false;
    const Planned plan = queue.front();
    queue.pop_front();
    // Raised before use: the first frame is stamped 1 and each later one higher, although the
    // clock stands still.
    frame.clear(++stamp);
    Skeleton skeleton;
    skeleton.ID = plan.userId;
    skeleton.joint(JointType::Head).Real = {1.0f, 2.0f, 3.0f};
    frame.skeletons.reset(stamp);
    frame.skeletons.addSkeleton(skeleton);
    // No hand is added, yet the kind is flagged as present below, which is enough for the hands
    // event to be raised.
    frame.hands.reset(stamp);
    frame.gestures.reset(stamp);
    frame.gestures.addGesture({plan.userId, GestureType::GesturePush});
    frame.hasSkeletons = frame.hasHands = frame.hasGestures = true;
    if (plan.images) {
      // Two rows by three columns. The tests look at whether an image arrives, not at its pixels.
      frame.depth.assign(2, 3, stamp);
      frame.user.assign(2, 3, stamp);
      frame.color.assign(2, 3, stamp);
      frame.hasDepth = frame.hasUser = frame.hasColor = true;
    }
    if (plan.issue) {
      frame.issues.reset(stamp);
      frame.issues.setSensorIssue(SensorIssue{1.0f});
      frame.hasIssues = true;
    }
    return true;
  }

  std::deque<Planned> queue;
  FrameRequest lastRequest;
  // Set by start and cleared by close; while it is false, poll leaves the queue untouched.
  bool started = false;
  int opens = 0;
  uint64_t stamp = 0;
};

class TrackerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    backend_ = std::make_shared<QueuedBackend>();
    Tracker::setBackend(backend_);
    Tracker::setClock([] { return 0.0; });
  }
  // Not part of SetUp, because the tests of failing or misplaced calls have to begin with a
  // tracker that is closed.
  void open() {
    Tracker::Init("", TrackerMode::RELEASE);
    Tracker::Run();
  }

  std::shared_ptr<QueuedBackend> backend_;
};

TEST_F(TrackerTest, EventsAreRaisedOnlyInsideUpdateOnTheThreadThatCallsIt) {
  open();
  auto skeleton = SkeletonTracker::Create();
  std::vector<std::thread::id> raisedOn;
  skeleton->OnUpdateEvent.subscribe(
      [&](const SkeletonData&) { raisedOn.push_back(std::this_thread::get_id()); });
  // The frames are ready in the back end from here on, and the check that follows shows that this
  // alone raises nothing.
  backend_->queue = {{}, {}};
  EXPECT_TRUE(raisedOn.empty()) << "frames were waiting, but nobody called Update";

  // Written by the pump thread and read here only after join, which orders the two accesses. The
  // same holds for raisedOn, so neither needs a lock.
  std::thread::id updater;
  std::thread pump([&] {
    updater = std::this_thread::get_id();
    Tracker::Update();
  });
  pump.join();
  ASSERT_EQ(raisedOn.size(), 2u) << "one Update delivers every frame that is waiting";
  EXPECT_EQ(raisedOn[0], updater);
  EXPECT_EQ(raisedOn[1], updater);

  // The first Update emptied the queue, so this one, on another thread, adds no event.
  Tracker::Update();
  EXPECT_EQ(raisedOn.size(), 2u);
}

TEST_F(TrackerTest, AFrameReachesTheModulesInAFixedOrderAndOnlyTheKindsThatExist) {
  open();
  // Each handler appends its own kind. They are subscribed with depth first but expected with
  // skeleton first, so the order must come from the tracker and not from the subscriptions.
  std::vector<std::string> order;
  auto depth = DepthSensor::Create();
  auto color = ColorSensor::Create();
  auto user = UserTracker::Create();
  auto skeleton = SkeletonTracker::Create();
  auto gestures = GestureRecognizer::Create();
  auto hands = HandTracker::Create();
  depth->OnUpdateEvent.subscribe([&](const DepthFrame&) { order.push_back("depth"); });
  color->OnUpdateEvent.subscribe([&](const ColorFrame&) { order.push_back("color"); });
  user->OnUpdateEvent.subscribe([&](const UserFrame&) { order.push_back("user"); });
  skeleton->OnUpdateEvent.subscribe([&](const SkeletonData&) { order.push_back("skeleton"); });
  gestures->OnUpdateEvent.subscribe([&](const GestureData&) { order.push_back("gestures"); });
  hands->OnUpdateEvent.subscribe([&](const HandTrackerData&) { order.push_back("hands"); });
  Tracker::onIssueUpdateEvent.subscribe([&](const IssuesData&) { order.push_back("issues"); });

  // User 1 with images and an issue, so that each of the seven kinds has something to deliver.
  backend_->queue = {{1, true, true}};
  Tracker::Update();
  EXPECT_EQ(order, (std::vector<std::string>{"skeleton", "hands", "gestures", "depth", "user",
                                             "color", "issues"}));
  EXPECT_EQ(backend_->lastRequest, FrameRequest::all());

  // Modules nobody holds are gone: the back end is asked for their kinds no more.
  depth.reset();
  color.reset();
  user.reset();
  order.clear();
  // The plan still asks for images, so the back end does fill them in. That they raise nothing is
  // due to the modules being gone, not to an empty frame.
  backend_->queue = {{1, true, false}};
  Tracker::Update();
  EXPECT_EQ(order, (std::vector<std::string>{"skeleton", "hands", "gestures"}));
  EXPECT_FALSE(backend_->lastRequest.images());
}

// Drawing the images is the sensor's dearest work: a kind of image whose modules nobody
// listens to is not asked for, unless a recorder keeps every frame.
TEST_F(TrackerTest, AnImageKindIsAskedForOnlyWhileAHandlerOrARecorderWouldSeeIt) {
  open();
  auto depth = DepthSensor::Create();
  auto color = ColorSensor::Create();
  auto user = UserTracker::Create();
  auto skeleton = SkeletonTracker::Create();
  // Queues one plain frame, lets Update take it and returns what the tracker asked for, so that
  // each step below sees a fresh request.
  auto poll = [this] {
    backend_->queue = {{}};
    Tracker::Update();
    return backend_->lastRequest;
  };
  EXPECT_FALSE(poll().images()) << "modules without handlers";
  EXPECT_TRUE(backend_->lastRequest.skeletons) << "the skeleton stream does not depend on it";

  int depthFrames = 0;
  // Subscribed under an owner, so that the unsubscribe call further down can name the handler to
  // remove.
  depth->OnUpdateEvent.subscribe(this, [&](const DepthFrame&) { ++depthFrames; });
  // The decision is made for each kind by itself: one depth handler turns on depth and leaves
  // color and user off.
  const FrameRequest heard = poll();
  EXPECT_TRUE(heard.depth);
  EXPECT_FALSE(heard.color);
  EXPECT_FALSE(heard.user);

  depth->OnUpdateEvent.unsubscribe(this);
  EXPECT_FALSE(poll().images()) << "the handler left";

  const auto file = std::filesystem::temp_directory_path() / "orbek-tracker-request-test.bin";
  std::string error;
  auto recorder = TrackingRecorder::create(file, FieldOfView{}, error);
  ASSERT_TRUE(recorder) << error;
  // No image module has a handler at this point, so the recorder alone accounts for the three
  // kinds in the next request.
  Tracker::setRecorder(recorder);
  const FrameRequest recorded = poll();
  // Detached before it is closed, so that the tracker is not left with a closed recorder. The file
  // is removed only after the close.
  Tracker::setRecorder(nullptr);
  recorder->close();
  std::filesystem::remove(file);
  EXPECT_TRUE(recorded.depth && recorded.color && recorded.user) << "a recording keeps them all";
}

TEST_F(TrackerTest, APayloadIsValidInTheHandlerOnlyAndACloneLivesUntilItsDispose) {
  open();
  auto skeleton = SkeletonTracker::Create();
  // Holds the address of the delivered object itself, to see afterwards that it was disposed once
  // the handler had returned. The clone in kept must be unaffected by that.
  const SkeletonData* seen = nullptr;
  SkeletonData kept;
  skeleton->OnUpdateEvent.subscribe([&](const SkeletonData& data) {
    seen = &data;
    EXPECT_FALSE(data.IsDisposed());
    kept = data.Clone();
  });
  // User 7 differs from the default of 1, so the ID found in the clone must come from this plan.
  backend_->queue = {{7}};
  Tracker::Update();
  ASSERT_NE(seen, nullptr);
  EXPECT_TRUE(seen->IsDisposed());
  EXPECT_EQ(seen->NumUsers(), 0);
  ASSERT_EQ(kept.NumUsers(), 1);
  EXPECT_EQ(kept.Skeletons()[0].ID, 7);
  EXPECT_EQ(kept.GetSkeletonByID(7)->GetJoint(JointType::Head).Real, (Vector3{1, 2, 3}));
  // A disposed clone answers a lookup with an empty optional; it does not throw.
  kept.Dispose();
  EXPECT_TRUE(kept.IsDisposed());
  EXPECT_FALSE(kept.GetSkeletonByID(7).has_value());
}

TEST_F(TrackerTest, CallsOutOfOrderAndInjectedFailuresThrow) {
  using Call = std::function<void()>;
  // In each row, arrange brings the tracker to the state wanted and call makes the one call that
  // has to throw. Since arrange runs outside EXPECT_THROW, an exception from the preparation does
  // not count as the expected one.
  const struct {
    const char* name;
    std::function<void(QueuedBackend&)> arrange;
    Call call;
  } cases[] = {
      {"Run before Init", [](QueuedBackend&) {}, [] { Tracker::Run(); }},
      {"Update before Init", [](QueuedBackend&) {}, [] { Tracker::Update(); }},
      {"Create before Init", [](QueuedBackend&) {}, [] { SkeletonTracker::Create(); }},
      {"Init with a configuration file", [](QueuedBackend&) {},
       [] { Tracker::Init("tracking.xml", TrackerMode::RELEASE); }},
      {"Init twice", [](QueuedBackend&) { Tracker::Init("", TrackerMode::RELEASE); },
       [] { Tracker::Init("", TrackerMode::RELEASE); }},
      {"failing Init", [](QueuedBackend& b) { b.failCalls(TrackerCall::Init, "no runtime"); },
       [] { Tracker::Init("", TrackerMode::DEBUG); }},
      {"failing Create",
       [](QueuedBackend& b) {
         Tracker::Init("", TrackerMode::RELEASE);
         // Planned after Init has succeeded, so that the failure is met by Create and not earlier.
         b.failCalls(TrackerCall::Create, "no module");
       },
       [] { HandTracker::Create(); }},
      {"failing Run",
       [](QueuedBackend& b) {
         Tracker::Init("", TrackerMode::RELEASE);
         b.failCalls(TrackerCall::Run, "no stream");
       },
       [] { Tracker::Run(); }},
      {"failing Update",
       [](QueuedBackend& b) {
         Tracker::Init("", TrackerMode::RELEASE);
         Tracker::Run();
         b.failCalls(TrackerCall::Update, "sensor gone");
       },
       [] { Tracker::Update(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The row "Init twice" leaves the tracker open. Without this Release, the next row's Init
    // would throw for being a second one and not for its planned failure.
    Tracker::Release();
    // A failure planned by one row must not reach the arrange step of the next.
    backend_->clearFailures();
    c.arrange(*backend_);
    EXPECT_THROW(c.call(), TrackerException);
  }
  Tracker::Release();
  Tracker::Release();  // harmless when closed
  EXPECT_FALSE(Tracker::isInitialized());
}

TEST_F(TrackerTest, TheNoneBackEndCannotBeOpened) {
  // A null back end stands for the one named "none", which takes the place of the queued one from
  // SetUp.
  Tracker::setBackend(nullptr);
  EXPECT_EQ(Tracker::backend()->name(), "none");
  EXPECT_THROW(Tracker::Init("", TrackerMode::RELEASE), TrackerException);
  // A failed Init leaves the tracker closed, not half open.
  EXPECT_FALSE(Tracker::isInitialized());
}

TEST_F(TrackerTest, ReleaseEndsEveryModuleAndTheirEvents) {
  open();
  auto skeleton = SkeletonTracker::Create();
  int raised = 0;
  skeleton->OnUpdateEvent.subscribe([&](const SkeletonData&) { ++raised; });
  // Queued but not yet polled when Release comes. The queue is not emptied by close, so the frame
  // is still there for the second opening.
  backend_->queue = {{}};
  Tracker::Release();
  EXPECT_FALSE(skeleton->IsAlive());

  Tracker::Init("", TrackerMode::RELEASE);
  Tracker::Run();
  // This Update does find the waiting frame. The old module is still held and its handler still
  // subscribed, but it belongs to the earlier opening.
  Tracker::Update();
  EXPECT_EQ(raised, 0) << "a module of an earlier opening hears nothing";
  EXPECT_EQ(backend_->opens, 2);
}

TEST_F(TrackerTest, UpdateFromInsideAHandlerReturnsAtOnce) {
  open();
  auto skeleton = SkeletonTracker::Create();
  int raised = 0;
  skeleton->OnUpdateEvent.subscribe([&](const SkeletonData&) {
    ++raised;
    // Runs while the outer Update is still delivering this frame. The count stays at 1 because the
    // nested call returns without raising the event again.
    Tracker::Update();
  });
  backend_->queue = {{}};
  Tracker::Update();
  EXPECT_EQ(raised, 1);
}

TEST_F(TrackerTest, TheWirelessClientOnlyStoresTheSensorBoxAddress) {
  // Run is not called here: the mode and the stored value can be read back after Init alone.
  Tracker::Init("", TrackerMode::DEBUG);
  Tracker::SetConfigValue(Tracker::kIPAddressKey, "192.168.43.1");
  EXPECT_EQ(Tracker::mode(), TrackerMode::DEBUG);
  EXPECT_EQ(Tracker::wirelessAddress(), "192.168.43.1");
}

TEST_F(TrackerTest, ProjectiveConversionMatchesTheCameraAndGoesBothWays) {
  // The default camera: 60 degrees across; a point on the view's right edge at 2 m.
  const float halfWidth = 2000.0f * std::tan(30.0f * 0.017453292f);
  const Vector3 edge = Tracker::ConvertRealWorldToProjective({halfWidth, 0.0f, 2000.0f});
  // Projective X and Y run from 0 to 1 across the view: the right edge gives 1, and a real Y of 0
  // lies halfway, at 0.5. Z keeps its value in millimetres.
  EXPECT_NEAR(edge.X, 1.0f, 1e-5f);
  EXPECT_NEAR(edge.Y, 0.5f, 1e-5f);
  EXPECT_FLOAT_EQ(edge.Z, 2000.0f);
  const Vector3 back = Tracker::ConvertProjectiveToRealWorld({0.25f, 0.8f, 1500.0f});
  const Vector3 again = Tracker::ConvertRealWorldToProjective(back);
  EXPECT_NEAR(again.X, 0.25f, 1e-5f);
  EXPECT_NEAR(again.Y, 0.8f, 1e-5f);
  // A depth of 0 has no projection, since X and Y are divided by it. The result is marked by an X
  // of -1, outside the range of 0 to 1.
  EXPECT_EQ(Tracker::ConvertRealWorldToProjective({1.0f, 1.0f, 0.0f}).X, -1.0f);
}

}  // namespace
}  // namespace orbek::bt
