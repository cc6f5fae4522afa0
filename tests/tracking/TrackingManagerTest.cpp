#include "tracking/TrackingManager.h"

#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/app/Application.h"
#include "platform/app/JavaBridge.h"
#include "platform/app/Permissions.h"
#include "platform/app/Screen.h"
#include "platform/bodytracking/TrackerException.h"
#include "platform/input/Input.h"
#include "tracking/TrackingFixture.h"

namespace orbek {
namespace {

using testing::ScriptedBackend;
using testing::ScriptedFrame;

// Counts what reaches the manager's six events.
struct EventCounts {
  int depth = 0, color = 0, user = 0, skeleton = 0, hands = 0;
  std::vector<bt::Gesture> gestures;

  // The lambdas hold a pointer to this object in static events and are not removed here: it must
  // outlive every raise, or clearManagerEvents() must run first.
  void listen() {
    TrackingManager::onDepthUpdate.subscribe([this](const bt::DepthFrame&) { ++depth; });
    TrackingManager::onColorUpdate.subscribe([this](const bt::ColorFrame&) { ++color; });
    TrackingManager::onUserTrackerUpdate.subscribe([this](const bt::UserFrame&) { ++user; });
    TrackingManager::onSkeletonTrackerUpdate.subscribe(
        [this](const bt::SkeletonData&) { ++skeleton; });
    TrackingManager::onHandsTrackerUpdate.subscribe(
        [this](const bt::HandTrackerData&) { ++hands; });
    TrackingManager::onNewGesture.subscribe(
        [this](const bt::Gesture& g) { gestures.push_back(g); });
  }
};

// The marker keeps its default of 1, for tests that look at who was seen and not at pixels.
ScriptedFrame withUsers(std::vector<int> users, std::vector<bt::Gesture> gestures = {}) {
  ScriptedFrame scripted;
  scripted.users = std::move(users);
  scripted.gestures = std::move(gestures);
  return scripted;
}

// Drops subscribers left by an earlier pass, which may point at an EventCounts that no longer
// exists.
void clearManagerEvents() {
  TrackingManager::onDepthUpdate.clear();
  TrackingManager::onColorUpdate.clear();
  TrackingManager::onUserTrackerUpdate.clear();
  TrackingManager::onSkeletonTrackerUpdate.clear();
  TrackingManager::onHandsTrackerUpdate.clear();
  TrackingManager::onNewGesture.clear();
}

bool allCopiesDropped() {
  return !TrackingManager::DepthFrame() && !TrackingManager::ColorFrame() &&
         !TrackingManager::UserFrame() && !TrackingManager::SkeletonData() &&
         !TrackingManager::HandTrackerData();
}

// Compares all six flags with the wanted value, so passing false demands that none is subscribed;
// negating the true case would accept a single one switched off.
bool subscribedFlags(const TrackingManager& m, bool on) {
  return m.prevSkel == on && m.prevHand == on && m.prevGest == on && m.prevDepth == on &&
         m.prevColor == on && m.prevUser == on;
}

// Each poll of the slow poller gives way this many times before it looks again.
constexpr int kYieldsPerSlowPoll = 200;

// The start-up responder's time as a test moves it; it starts at the steady clock's epoch.
// Shared with the responder, which may outlive the test's scope.
class PretendClock {
 public:
  // The worker may read the time while a test moves it, hence the atomic; the lambda's own share
  // keeps it alive.
  bt::JavaStartupResponder::TimeSource source() const {
    return [now = now_] { return std::chrono::steady_clock::time_point(now->load()); };
  }
  // The load and the store are two steps, so only one thread may move the clock.
  void advance(std::chrono::milliseconds by) {
    now_->store(now_->load() + std::chrono::duration_cast<std::chrono::steady_clock::duration>(by));
  }

 private:
  std::shared_ptr<std::atomic<std::chrono::steady_clock::duration>> now_ =
      std::make_shared<std::atomic<std::chrono::steady_clock::duration>>();
};

class TrackingManagerTest : public testing::TrackingFixture {
 protected:
  std::vector<TrackingInitState> initEvents;
  // Called from the configure callback, since a synchronous start-up raises initEvent before
  // addManager() returns.
  void recordInitEvents(TrackingManager& m) {
    m.initEvent.subscribe([this](TrackingInitState s) { initEvents.push_back(s); });
  }
};

// ---- Start-up ---------------------------------------------------------------------------------

TEST_F(TrackingManagerTest, CreationStartsUpAndOpensTheTracker) {
  // Withheld so that the creation hook has something to ask for; both requests must appear, in
  // this order.
  Permissions::setGranted(Permissions::kExternalStorageWrite, false);
  Permissions::setGranted(Permissions::kCoarseLocation, false);
  TrackingManager& m = addManager([this](TrackingManager& m) {
    m.runInBackground = true;
    recordInitEvents(m);
  });

  EXPECT_EQ(Permissions::requestedPermissions(),
            (std::vector<std::string>{"android.permission.WRITE_EXTERNAL_STORAGE",
                                      "android.permission.ACCESS_COARSE_LOCATION"}));
  EXPECT_EQ(Screen::sleepTimeout(), Screen::kNeverSleep);
  EXPECT_EQ(Screen::targetFrameRate(), 60);
  EXPECT_TRUE(Application::runInBackground());
  // No frame has been advanced yet: the whole synchronous start-up happened inside addManager().
  EXPECT_EQ(initEvents, std::vector<TrackingInitState>{TrackingInitState::INIT_OK});
  EXPECT_EQ(m.InitState(), TrackingInitState::INIT_OK);
  EXPECT_TRUE(m.trackingInitialized);
  EXPECT_TRUE(bt::Tracker::isRunning());
  EXPECT_EQ(backend->lastMode.load(), bt::TrackerMode::RELEASE);
  EXPECT_TRUE(TrackingManager::DepthSensor() && TrackingManager::ColorSensor() &&
              TrackingManager::UserTracker() && TrackingManager::SkeletonTracker() &&
              TrackingManager::GestureRecognizer() && TrackingManager::HandTracker());
  EXPECT_TRUE(subscribedFlags(m, true));
  EXPECT_TRUE(log.contains("info: Init OK"));
  EXPECT_TRUE(log.contains("info: Run OK"));
}

TEST_F(TrackingManagerTest, WirelessConnectionsUseTheClientAndTheBoxAddress) {
  struct Case {
    WifiConnect connect;
    bt::TrackerMode mode;
    std::string address;
  };
  // The plain connection comes last, so an address left over from either box would show up as a
  // mismatch.
  const Case cases[] = {{WifiConnect::HeadsetBox, bt::TrackerMode::DEBUG, "192.168.1.1"},
                        {WifiConnect::TvBox, bt::TrackerMode::DEBUG, "192.168.43.1"},
                        {WifiConnect::none, bt::TrackerMode::RELEASE, ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.connect));
    TrackingManager& m = addManager([&](TrackingManager& m) { m.wifiConnect = c.connect; });
    EXPECT_TRUE(m.trackingInitialized);
    EXPECT_EQ(backend->lastMode.load(), c.mode);
    EXPECT_EQ(bt::Tracker::wirelessAddress(), c.address);
    // Closes the tracker for the next pass; the stopped manager itself stays in the scene.
    m.StopTracking();
  }
}

TEST_F(TrackingManagerTest, FailedStartUpLeavesTheTrackerClosedAndUnpumped) {
  for (int errorId = 1; errorId <= 4; ++errorId) {
    SCOPED_TRACE(errorId);
    initEvents.clear();
    backend->startup.setFailureId(errorId);
    TrackingManager& m = addManager([this](TrackingManager& m) { recordInitEvents(m); });
    // The failure ids 1 to 4 equal the numeric values of the enum, so id 2 becomes
    // INIT_TRACKING_RESOURCES_NOT_INSTALLED.
    const auto expected = static_cast<TrackingInitState>(errorId);
    EXPECT_EQ(initEvents, std::vector<TrackingInitState>{expected});
    EXPECT_EQ(m.initState.load(), expected);
    EXPECT_EQ(m.InitState(), expected);
    // A frame is queued and the engine advanced, yet the poll count must stay at zero: without a
    // successful start-up the sensor is not asked.
    frame(withUsers({1}));
    EXPECT_FALSE(m.trackingInitialized);
    EXPECT_FALSE(bt::Tracker::isInitialized());
    EXPECT_EQ(backend->polls.load(), 0);
    engine.destroy(m.object());
    // The flush completes the destruction now, before the next pass creates its manager.
    engine.flushDestroyed();
  }
}

TEST_F(TrackingManagerTest, MissingJavaSideMeansNotSupported) {
  // The scripted backend registers this class when it is attached; without it the start-up call
  // fails before a callback could answer.
  JavaBridge::unregisterClass("com.example.tracking.Tracker");
  TrackingManager& m = addManager([this](TrackingManager& m) { recordInitEvents(m); });
  EXPECT_EQ(initEvents,
            std::vector<TrackingInitState>{TrackingInitState::INIT_TRACKING_NOT_SUPPORTED});
  EXPECT_FALSE(m.trackingInitialized);
  EXPECT_TRUE(log.contains(
      "error: Exception: java.lang.ClassNotFoundException: com.example.tracking.Tracker"));
}

// The pump depends on the start-up answer only: it goes on calling the closed tracker, and
// the failure it meets frame after frame is logged once.
TEST_F(TrackingManagerTest, FailedOpeningIsLoggedAndThePumpGoesOn) {
  const bt::TrackerCall calls[] = {bt::TrackerCall::Init, bt::TrackerCall::Create,
                                   bt::TrackerCall::Run};
  for (bt::TrackerCall call : calls) {
    SCOPED_TRACE(static_cast<int>(call));
    log.clear();
    // Set before the manager exists, because opening happens inside addManager(), and cleared
    // straight after so that the retry below can succeed.
    backend->failCalls(call, "sensor refused");
    TrackingManager& m = addManager();
    backend->clearFailures();
    EXPECT_TRUE(log.contains("error: sensor refused"));
    EXPECT_FALSE(m.trackingInitialized);
    EXPECT_FALSE(bt::Tracker::isInitialized());  // nothing left half open
    for (int i = 0; i < 3; ++i)
      frame();
    // Three frames hit the closed tracker but leave one line; log.clear() above makes the count
    // belong to this pass alone.
    EXPECT_EQ(log.count("error: Tracker.Update: the tracker is not initialised"), 1u);
    // Opening again works now.
    m.StartTracking();
    EXPECT_TRUE(m.trackingInitialized);
    engine.destroy(m.object());
    engine.flushDestroyed();
  }
}

// A start-up that failed keeps the tracker closed: a pause and resume reopen nothing.
TEST_F(TrackingManagerTest, FailedStartUpStaysClosedAcrossPauseAndResume) {
  for (int errorId = 1; errorId <= 4; ++errorId) {
    SCOPED_TRACE(errorId);
    log.clear();
    backend->startup.setFailureId(errorId);
    TrackingManager& m = addManager();
    // Pause and resume reach started components only, hence this frame before them.
    frame();  // start
    engine.pause();
    engine.resume();
    frame();
    EXPECT_FALSE(m.trackingInitialized);
    EXPECT_FALSE(bt::Tracker::isInitialized());
    // The count is not reset between passes, so zero here covers the earlier failure ids too.
    EXPECT_EQ(backend->opens.load(), 0);
    EXPECT_FALSE(log.contains("info: Init OK"));
    EXPECT_FALSE(log.contains("info: Run OK"));
    engine.destroy(m.object());
    engine.flushDestroyed();
  }
}

// Closed on purpose, the tracker is left alone each frame: no update, no error line.
TEST_F(TrackingManagerTest, ClosedOnPurposeThePumpStaysQuiet) {
  struct Case {
    const char* name;
    void (TrackingManager::*close)();
  };
  // Both ways of closing must give the same result, so the pass calls them through a member
  // pointer.
  const Case cases[] = {{"StopTracking", &TrackingManager::StopTracking},
                        {"CloseUserGen", &TrackingManager::CloseUserGen}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    log.clear();
    TrackingManager& m = addManager();
    frame(withUsers({1}));
    (m.*c.close)();
    // Taken after the close, because the frame before it has already polled the sensor.
    const int polls = backend->polls.load();
    for (int i = 0; i < 3; ++i)
      frame(withUsers({1}));
    EXPECT_EQ(log.count("error: Tracker.Update: the tracker is not initialised"), 0u);
    EXPECT_EQ(backend->polls.load(), polls);
    m.StartTracking();
    // The frames queued while closed were not taken, so the oldest of them is delivered here; they
    // all hold user 1, so the check is the same.
    frame(withUsers({1}));
    EXPECT_TRUE(TrackingManager::SkeletonData());
    engine.destroy(m.object());
    engine.flushDestroyed();
  }
}

// ---- Module switching and stored copies -------------------------------------------------------

TEST_F(TrackingManagerTest, WantedModulesAreSubscribedAndRaisedAgain) {
  struct Case {
    std::string name;
    bool skel, hand, gest, depth, color, user;
  };
  const Case cases[] = {
      {"all", true, true, true, true, true, true},
      {"skeleton only", true, false, false, false, false, false},
      {"images only", false, false, false, true, true, true},
      {"gestures and hands", false, true, true, false, false, false},
      {"none", false, false, false, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    clearManagerEvents();
    EventCounts counts;
    counts.listen();
    // The wanted flags are set before the creation hook, so a module that is off is not subscribed
    // even for the first frame.
    TrackingManager& m = addManager([&](TrackingManager& m) {
      m.skeletonTrackerModuleOn = c.skel;
      m.handsTrackerModuleOn = c.hand;
      m.gesturesRecognizerModuleOn = c.gest;
      m.depthModuleOn = c.depth;
      m.colorModuleOn = c.color;
      m.userTrackerModuleOn = c.user;
    });
    const bt::Gesture wave{1, bt::GestureType::GestureWaving};
    const bt::Gesture push{1, bt::GestureType::GesturePush};
    // The first frame brings two gestures and the second none, while the other data comes with
    // both; hence a count of 2 per module, but a gesture list compared by content and order.
    frame(withUsers({1}, {wave, push}));
    frame(withUsers({1}));
    EXPECT_EQ(counts.skeleton, c.skel ? 2 : 0);
    EXPECT_EQ(counts.hands, c.hand ? 2 : 0);
    EXPECT_EQ(counts.depth, c.depth ? 2 : 0);
    EXPECT_EQ(counts.color, c.color ? 2 : 0);
    EXPECT_EQ(counts.user, c.user ? 2 : 0);
    const std::vector<bt::Gesture> expectedGestures =
        c.gest ? std::vector<bt::Gesture>{wave, push} : std::vector<bt::Gesture>{};
    EXPECT_EQ(counts.gestures, expectedGestures);
    // A module that is off leaves its stored pointer null, although the sensor delivers the data
    // in every frame.
    EXPECT_EQ(TrackingManager::SkeletonData() != nullptr, c.skel);
    EXPECT_EQ(TrackingManager::HandTrackerData() != nullptr, c.hand);
    EXPECT_EQ(TrackingManager::DepthFrame() != nullptr, c.depth);
    EXPECT_EQ(TrackingManager::ColorFrame() != nullptr, c.color);
    EXPECT_EQ(TrackingManager::UserFrame() != nullptr, c.user);
    EXPECT_EQ(m.prevSkel, c.skel);
    EXPECT_EQ(m.prevGest, c.gest);
    engine.destroy(m.object());
    engine.flushDestroyed();
  }
}

// Each update replaces the stored copy; subscribers get the stored copy itself.
TEST_F(TrackingManagerTest, StoredCopyIsTheLatestUpdate) {
  addManager();
  // Addresses are kept, not contents, to tell whether the subscriber was handed the stored object
  // itself.
  std::vector<const bt::ColorFrame*> received;
  TrackingManager::onColorUpdate.subscribe(
      [&](const bt::ColorFrame& f) { received.push_back(&f); });
  for (uint8_t marker : {5, 6}) {
    ScriptedFrame scripted;
    scripted.users = {1, 2};
    scripted.marker = marker;
    frame(scripted);
    ASSERT_TRUE(TrackingManager::ColorFrame());
    // The backend paints the marker into every pixel; (1, 2) is the last one of its 2 x 3 image.
    EXPECT_EQ(TrackingManager::ColorFrame()->operator()(1, 2).Red, marker);
    EXPECT_EQ(received.back(), TrackingManager::ColorFrame());
    ASSERT_TRUE(TrackingManager::DepthFrame());
    EXPECT_EQ(TrackingManager::DepthFrame()->operator()(0, 0), marker);
    EXPECT_EQ(TrackingManager::SkeletonData()->NumUsers(), 2);
  }
}

TEST_F(TrackingManagerTest, DepthModuleCloseAndStartSwitchOnlyTheImageModules) {
  TrackingManager& m = addManager();
  EventCounts counts;
  counts.listen();
  frame(withUsers({1}));
  // Compared by address after the close: a module that was needlessly dropped would show null
  // instead of the same copy.
  const bt::SkeletonData* skeleton = TrackingManager::SkeletonData();
  const bt::HandTrackerData* hands = TrackingManager::HandTrackerData();

  m.DepthModuleClose();
  EXPECT_FALSE(m.depthModuleOn || m.colorModuleOn || m.userTrackerModuleOn);
  EXPECT_FALSE(TrackingManager::DepthFrame() || TrackingManager::ColorFrame() ||
               TrackingManager::UserFrame());
  // Modules whose state does not change keep their copies.
  EXPECT_EQ(TrackingManager::SkeletonData(), skeleton);
  EXPECT_EQ(TrackingManager::HandTrackerData(), hands);
  frame(withUsers({1}));
  EXPECT_EQ(counts.skeleton, 2);
  EXPECT_EQ(counts.hands, 2);
  EXPECT_EQ(counts.depth + counts.color + counts.user, 3);  // the first frame only

  m.DepthModuleStart();
  EXPECT_TRUE(log.contains("info: DepthModuleStart"));
  frame(withUsers({1}));
  EXPECT_EQ(counts.skeleton, 3);
  // The three from the first frame plus one each for the three modules switched back on.
  EXPECT_EQ(counts.depth + counts.color + counts.user, 6);
}

TEST_F(TrackingManagerTest, DepthModuleStartWhileClosedOnlySetsTheWantedFlags) {
  TrackingManager& m = addManager([](TrackingManager& m) {
    // Off at creation, so that the flags below can only have come from DepthModuleStart().
    m.depthModuleOn = m.colorModuleOn = m.userTrackerModuleOn = false;
  });
  m.StopTracking();
  m.DepthModuleStart();
  EXPECT_TRUE(m.depthModuleOn && m.colorModuleOn && m.userTrackerModuleOn);
  EXPECT_FALSE(m.prevDepth || m.prevColor || m.prevUser);
  EXPECT_FALSE(TrackingManager::DepthSensor());
  // Opening is what turns the wanted flags into subscriptions, now for all six modules.
  m.StartTracking();
  EXPECT_TRUE(subscribedFlags(m, true));
}

TEST_F(TrackingManagerTest, StopTrackingDropsModulesAndCopies) {
  TrackingManager& m = addManager();
  frame(withUsers({1}));
  m.StopTracking();
  EXPECT_TRUE(allCopiesDropped());
  EXPECT_FALSE(TrackingManager::SkeletonTracker() || TrackingManager::DepthSensor());
  // Only the subscribed flags fall; the wanted ones stay set, which is why StartTracking() alone
  // brings the modules back.
  EXPECT_TRUE(subscribedFlags(m, false));
  EXPECT_FALSE(m.trackingInitialized);
  EXPECT_FALSE(bt::Tracker::isInitialized());
  EXPECT_TRUE(log.contains("info: CloseUserGen"));
  // Opened again, the wanted modules are subscribed again.
  m.StartTracking();
  frame(withUsers({1}));
  EXPECT_TRUE(TrackingManager::SkeletonData() && TrackingManager::ColorFrame());
}

// A subscriber that switches the images off while the colour update is being raised: the
// later subscribers still read the whole frame; afterwards the copy is gone.
TEST_F(TrackingManagerTest, CopySwitchedOffDuringItsRaiseStaysValidToTheEnd) {
  TrackingManager& m = addManager();
  bool sawNoCopy = false;
  // No red byte can be negative, so 9 at the end proves that the second subscriber ran.
  int laterRed = -1;
  // Relies on subscribers being called in the order they subscribed: this one switches off first,
  // the next one reads afterwards.
  TrackingManager::onColorUpdate.subscribe([&](const bt::ColorFrame&) {
    m.DepthModuleClose();
    sawNoCopy = TrackingManager::ColorFrame() == nullptr;
  });
  TrackingManager::onColorUpdate.subscribe(
      [&](const bt::ColorFrame& f) { laterRed = f(1, 2).Red; });
  ScriptedFrame scripted;
  scripted.marker = 9;
  frame(scripted);
  EXPECT_TRUE(sawNoCopy);
  EXPECT_EQ(laterRed, 9);
  EXPECT_FALSE(TrackingManager::ColorFrame());
}

// ---- Pause and resume -------------------------------------------------------------------------

TEST_F(TrackingManagerTest, PauseClosesAndAResumeReopensOnce) {
  TrackingManager& m = addManager();
  // Besides filling the copies, this frame starts the component, so that the engine's pause
  // reaches it.
  frame(withUsers({1}));
  engine.pause();
  EXPECT_TRUE(m.pauseState);
  EXPECT_FALSE(m.trackingInitialized);
  EXPECT_TRUE(allCopiesDropped());
  EXPECT_TRUE(subscribedFlags(m, false));
  const int polls = backend->polls.load();
  frame(withUsers({1}));
  EXPECT_EQ(backend->polls.load(), polls);  // not pumped while paused

  engine.resume();
  EXPECT_FALSE(m.pauseState);
  EXPECT_TRUE(m.trackingInitialized);
  EXPECT_TRUE(subscribedFlags(m, true));
  // Delivers the frame that was queued during the pause; the one queued here stays behind.
  frame(withUsers({1}));
  EXPECT_TRUE(TrackingManager::SkeletonData());
  // One opening at creation and one at the resume; the library start-up behind them ran only once.
  EXPECT_EQ(backend->opens.load(), 2);
  EXPECT_EQ(log.count("info: InitTrackingLibraries() starts."), 1u);  // not repeated
}

TEST_F(TrackingManagerTest, SecondPauseReportFindsNothingToClose) {
  TrackingManager& m = addManager();
  frame();
  m.onPause();
  m.onPause();
  // The closing routine runs and logs both times; with everything already dropped, the second run
  // changes none of the flags.
  EXPECT_EQ(log.count("info: CloseUserGen"), 2u);
  EXPECT_TRUE(subscribedFlags(m, false));
  EXPECT_TRUE(m.pauseState);
}

// The first resume report a manager receives reopens nothing; the next one does. The engine
// sends no report at launch and reaches only started components, so the start stands in for
// the launch's report (see PauseClosesAndAResumeReopensOnce).
TEST_F(TrackingManagerTest, FirstResumeReportIsIgnored) {
  TrackingManager& m = addManager();
  // No frame has been run, so this manager has had no start that could stand in for the first
  // report.
  m.onPause();
  m.onResume();
  EXPECT_TRUE(m.firstTime);
  EXPECT_FALSE(m.trackingInitialized);
  // An ignored report leaves the pause in force as well; the second one lifts it.
  EXPECT_TRUE(m.pauseState);
  m.onResume();
  EXPECT_TRUE(m.trackingInitialized);
  EXPECT_FALSE(m.pauseState);
}

// ---- Each frame -------------------------------------------------------------------------------

// The manager survives every load, so Back is left to the scene's own Back key: in the ride
// it returns to the menu, which a quit here would overrule.
TEST_F(TrackingManagerTest, EscapeIsLeftToTheScenesBackKeyAndTheFrameIsStillPumped) {
  addManager();
  EventCounts counts;
  counts.listen();
  Input::injectKey(KeyCode::Escape, true);
  Input::injectHeadsetButton(HeadsetButton::Back, true);
  frame(withUsers({1}));
  EXPECT_FALSE(Application::quitRequested());
  EXPECT_EQ(counts.skeleton, 1);
}

TEST_F(TrackingManagerTest, PumpRunsBeforeOtherComponents) {
  struct Reader : Component {
    const bt::SkeletonData* seen = nullptr;
    void onFrame() override { seen = TrackingManager::SkeletonData(); }
  };
  // Created before the manager, so creation order alone would run it first and leave seen null in
  // the only frame.
  auto* reader = engine.createObject("Reader").addComponent<Reader>();
  addManager();
  frame(withUsers({1}));
  EXPECT_NE(reader->seen, nullptr);
}

// ---- Instance ---------------------------------------------------------------------------------

TEST_F(TrackingManagerTest, InstanceMakesADefaultManagerWhenThereIsNone) {
  // No addManager() here: the call itself creates object and component, and the default settings
  // take it through the synchronous start-up.
  TrackingManager& m = TrackingManager::Instance();
  EXPECT_EQ(m.object().name(), "TrackingManager");
  EXPECT_EQ(&m.object().scene(), &engine.persistentScene());
  EXPECT_TRUE(m.depthModuleOn && m.colorModuleOn && m.userTrackerModuleOn &&
              m.skeletonTrackerModuleOn && m.gesturesRecognizerModuleOn && m.handsTrackerModuleOn);
  EXPECT_EQ(m.wifiConnect, WifiConnect::none);
  EXPECT_FALSE(m.asyncInit);
  EXPECT_TRUE(m.trackingInitialized);  // started up synchronously at its creation
  EXPECT_EQ(&TrackingManager::Instance(), &m);

  engine.destroy(m.object());
  engine.flushDestroyed();
  // With the first manager gone the next call has to build a new one, and the count below shows
  // that just one exists.
  EXPECT_TRUE(TrackingManager::Instance().trackingInitialized);
  EXPECT_EQ(engine.findComponents<TrackingManager>().size(), 1u);
}

TEST_F(TrackingManagerTest, InstanceTakesTheSceneManagerAndKeepsIt) {
  TrackingManager& placed = addManager();
  // Starts in an ordinary scene; the first Instance() call is what moves it to the persistent one.
  EXPECT_NE(&placed.object().scene(), &engine.persistentScene());
  EXPECT_EQ(&TrackingManager::Instance(), &placed);
  EXPECT_EQ(&placed.object().scene(), &engine.persistentScene());
}

// ---- Start-up on a worker thread --------------------------------------------------------------

TEST_F(TrackingManagerTest, AsyncStartUpOpensOnTheWorkerAndTellsWhenOpen) {
  TrackingManager& m = addManager([this](TrackingManager& m) {
    m.asyncInit = true;
    recordInitEvents(m);
  });
  EXPECT_TRUE(m._threadRunning);
  // Frames must go on while waiting, since the worker's result is taken up on the main thread
  // during a frame.
  advanceUntil([&] { return m.trackingInitialized.load(); });
  // Raised at the end of the frame that took the modules up.
  EXPECT_EQ(initEvents, std::vector<TrackingInitState>{TrackingInitState::INIT_OK});
  EventCounts counts;
  counts.listen();
  frame(withUsers({1}));
  EXPECT_EQ(counts.skeleton, 1);
  EXPECT_EQ(log.count("info: InitTrackingLibraries() starts."), 1u);  // once while open

  m.setEnabled(false);  // joins the worker
  EXPECT_FALSE(m._threadRunning);
}

// A headless run follows the engine's frames, not real time: the start-up answer comes a set
// number of frames after the call, and the runtime opens (or the failure is told) at that very
// frame in every run.
TEST_F(TrackingManagerTest, HeadlessAsyncStartUpAnswersAtASetFrame) {
  Application::setPlatform(RuntimePlatform::Headless);
  // The worker notices the answer only at its next poll, and each poll gives way many times
  // first: the frames must not run ahead of it. The responder's time stands still, so only
  // the frames can bring the answer.
  std::atomic<int> polls{0};
  // Runs on the worker and refers to the local counter, so each manager is destroyed, and its
  // worker joined, before the test returns.
  TrackingLoader::setPollSleep([&polls](std::chrono::milliseconds) {
    ++polls;
    for (int i = 0; i < kYieldsPerSlowPoll; ++i)
      std::this_thread::yield();
  });
  PretendClock clock;
  backend->startup.setTimeSource(clock.source());
  // Frames until the answer, and the answer itself: 0 for success, otherwise a failure id.
  const struct {
    int frames;
    int errorId;
  } cases[] = {{1, 0}, {3, 0}, {10, 0}, {3, 2}};
  for (const auto& c : cases) {
    for (int run = 0; run < 2; ++run) {
      SCOPED_TRACE(std::to_string(c.frames) + " frames, answer " + std::to_string(c.errorId) +
                   ", run " + std::to_string(run));
      initEvents.clear();
      log.clear();
      backend->startup.setFailureId(c.errorId);
      backend->startup.answerOnFrames(c.frames);
      TrackingManager& m = addManager([this](TrackingManager& m) {
        m.asyncInit = true;
        recordInitEvents(m);
      });
      // Goes two frames past the answer, to show that the event is not raised a second time.
      for (int frame = 1; frame <= c.frames + 2; ++frame) {
        // The responder counts the frame before the engine runs it, so an answer due on frame 3
        // can be taken up within frame 3.
        backend->startup.advanceFrame();
        engine.advanceFrame(kFrame);
        // With frames = 3 this is false for frames 1 and 2 and true from 3 on; the tracker opens
        // at that same frame, but only if errorId is 0.
        const bool answered = frame >= c.frames;
        ASSERT_EQ(initEvents.size(), answered ? 1u : 0u) << "frame " << frame;
        ASSERT_EQ(m.trackingInitialized.load(), answered && c.errorId == 0) << "frame " << frame;
      }
      EXPECT_EQ(initEvents.front(), static_cast<TrackingInitState>(c.errorId));
      // Reading and zeroing in one step gives the next run its own count.
      EXPECT_GT(polls.exchange(0), 0);  // the worker really waited across the frames
      EXPECT_EQ(log.count("info: Run OK"), c.errorId == 0 ? 1u : 0u);
      engine.destroy(m.object());
      engine.flushDestroyed();
    }
  }
}

// Leaving a headless run (or its scene) while the worker waits for an answer on frames that no
// longer come: once a second has passed without a frame the answer comes anyway and the worker
// is joined. The responder's time stands still while the frames come; once they have stopped,
// each poll of the waiting worker passes its interval on the responder's clock.
TEST_F(TrackingManagerTest, HeadlessManagerDestroyedWhileItsAnswerWaitsForFrames) {
  Application::setPlatform(RuntimePlatform::Headless);
  PretendClock clock;
  backend->startup.setTimeSource(clock.source());
  // Written by the main thread and read by the worker, and the counter the other way round, so
  // both are atomic.
  std::atomic<bool> framesStopped{false};
  std::atomic<int> pollsAfterFrames{0};
  TrackingLoader::setPollSleep([&](std::chrono::milliseconds interval) {
    if (framesStopped.load()) {
      ++pollsAfterFrames;
      clock.advance(interval);
      // The responder is told about each step, because its clock is a plain counter that cannot
      // announce a change itself.
      backend->startup.timeMoved();
    }
    std::this_thread::yield();
  });
  backend->startup.answerOnFrames(3);
  TrackingManager& m = addManager([](TrackingManager& m) { m.asyncInit = true; });
  backend->startup.advanceFrame();
  engine.advanceFrame(kFrame);
  ASSERT_EQ(backend->startup.answers(), 0);  // two frames short of the answer
  // Set before the destruction, which joins the worker and blocks this thread: from then on only
  // the worker's own polls can move the clock.
  framesStopped.store(true);
  engine.destroy(m.object());
  engine.flushDestroyed();
  EXPECT_EQ(backend->startup.answers(), 1);
  EXPECT_FALSE(bt::Tracker::isInitialized());
  // Not before the whole stall had passed on the clock: a second of 50 ms polls.
  EXPECT_GE(pollsAfterFrames.load(), 20);
}

TEST_F(TrackingManagerTest, AsyncStartUpFailureEndsTheWorkerForGood) {
  struct Case {
    int errorId;                             // the start-up's answer
    std::optional<bt::TrackerCall> refused;  // or the tracker refuses to open
    // INIT_OK even for a refused opening, since the event tells the start-up's answer and not
    // whether the tracker opened.
    TrackingInitState told;
  };
  const Case cases[] = {
      {1, {}, TrackingInitState::INIT_TRACKING_MANAGER_NOT_INSTALLED},
      {2, {}, TrackingInitState::INIT_TRACKING_RESOURCES_NOT_INSTALLED},
      {3, {}, TrackingInitState::INIT_TRACKING_SERVICE_ERROR},
      {4, {}, TrackingInitState::INIT_TRACKING_NOT_SUPPORTED},
      {0, bt::TrackerCall::Init, TrackingInitState::INIT_OK},
      {0, bt::TrackerCall::Create, TrackingInitState::INIT_OK},
      {0, bt::TrackerCall::Run, TrackingInitState::INIT_OK},  // found on the main thread
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.errorId);
    initEvents.clear();
    log.clear();
    backend->startup.setFailureId(c.errorId);
    // Must be in place before the manager exists: its worker may open the tracker at once.
    if (c.refused)
      backend->failCalls(*c.refused, "sensor refused");
    // The responder counts over all passes, so only the difference belongs to this one.
    const int answersBefore = backend->startup.answers();
    TrackingManager& m = addManager([this](TrackingManager& m) {
      m.asyncInit = true;
      recordInitEvents(m);
    });
    // Waits for the event, since trackingInitialized stays false in all these cases and would not
    // end the loop.
    advanceUntil([&] { return !initEvents.empty(); });
    EXPECT_EQ(initEvents, std::vector<TrackingInitState>{c.told});
    EXPECT_FALSE(m.trackingInitialized);
    EXPECT_FALSE(bt::Tracker::isInitialized());
    EXPECT_EQ(log.contains("error: sensor refused"), c.refused.has_value());
    // The worker has ended but still counts as running: no second worker is started.
    EXPECT_TRUE(m._threadRunning);
    // With the refusals gone, it is the running flag that stops StartTracking() from trying again.
    backend->clearFailures();
    m.StartTracking();
    frame();
    EXPECT_EQ(backend->startup.answers(), answersBefore + 1);
    EXPECT_FALSE(m.trackingInitialized);
    engine.destroy(m.object());
    engine.flushDestroyed();
  }
}

TEST_F(TrackingManagerTest, AsyncManagerReopensAfterAPause) {
  TrackingManager& m = addManager([](TrackingManager& m) { m.asyncInit = true; });
  advanceUntil([&] { return m.trackingInitialized.load(); });
  frame();  // start
  engine.pause();
  // The pause closes at once on this thread, while the reopening goes through a worker and has to
  // be waited for.
  EXPECT_FALSE(m.trackingInitialized);
  engine.resume();
  advanceUntil([&] { return m.trackingInitialized.load(); });
  EXPECT_EQ(backend->opens.load(), 2);
  frame(withUsers({1}));
  EXPECT_TRUE(TrackingManager::SkeletonData());
}

TEST_F(TrackingManagerTest, StopTrackingKeepsAnAsyncManagerClosedUntilStarted) {
  TrackingManager& m = addManager([](TrackingManager& m) { m.asyncInit = true; });
  advanceUntil([&] { return m.trackingInitialized.load(); });
  m.StopTracking();
  frame();
  // A frame after the stop must not start a new worker, so the count stays at the first opening.
  EXPECT_EQ(backend->opens.load(), 1);
  m.StartTracking();
  advanceUntil([&] { return m.trackingInitialized.load(); });
  EXPECT_EQ(backend->opens.load(), 2);
}

TEST_F(TrackingManagerTest, DestroyedWhileTheWorkerStartsUp) {
  TrackingManager& m = addManager([](TrackingManager& m) { m.asyncInit = true; });
  // No frame has run, so the worker may still be waiting for the answer or already have opened the
  // tracker; both must end closed.
  engine.destroy(m.object());
  engine.flushDestroyed();  // disabled first: the worker is joined, then the tracker closed
  EXPECT_FALSE(bt::Tracker::isInitialized());
  EXPECT_FALSE(TrackingManager::SkeletonTracker());
  EXPECT_EQ(engine.findComponent<TrackingManager>(), nullptr);
}

}  // namespace
}  // namespace orbek
