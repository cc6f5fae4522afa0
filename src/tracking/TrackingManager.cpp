#include "tracking/TrackingManager.h"

#include <exception>
#include <string>
#include <thread>
#include <utility>

#include "platform/app/Application.h"
#include "platform/app/Permissions.h"
#include "platform/app/Screen.h"
#include "platform/bodytracking/Tracker.h"
#include "platform/core/Log.h"
#include "platform/scene/Engine.h"
#include "platform/scene/FieldCodec.h"
#include "platform/scene/TypeBuilder.h"
#include "tracking/TrackingLoader.h"

namespace orbek {

// The process-wide part of the manager goes back to its first state between tests.
struct TrackingManagerState {
  static void reset() {
    TrackingManager::depthFrame.drop();
    TrackingManager::colorFrame.drop();
    TrackingManager::userFrame.drop();
    TrackingManager::skeletonData.drop();
    TrackingManager::handTrackerData.drop();
    TrackingManager::depthSensor.reset();
    TrackingManager::colorSensor.reset();
    TrackingManager::userTracker.reset();
    TrackingManager::skeletonTracker.reset();
    TrackingManager::gestureRecognizer.reset();
    TrackingManager::handTracker.reset();
    TrackingManager::onDepthUpdate.clear();
    TrackingManager::onColorUpdate.clear();
    TrackingManager::onUserTrackerUpdate.clear();
    TrackingManager::onSkeletonTrackerUpdate.clear();
    TrackingManager::onHandsTrackerUpdate.clear();
    TrackingManager::onNewGesture.clear();
    TrackingManager::instance = nullptr;
  }
};

namespace {
constexpr int kTargetFrameRate = 60;

// Frees the pump's hold on the runtime however the update ends.
struct RuntimeScope {
  std::atomic<bool>& busy;
  ~RuntimeScope() {
    busy.store(false, std::memory_order_release);
    busy.notify_all();
  }
};
}  // namespace

void TrackingManager::resetClassState() {
  TrackingManagerState::reset();
}

TrackingManager::TrackingManager() = default;

TrackingManager::~TrackingManager() {
  // Normally the worker was joined when the manager was disabled; a manager freed without
  // its hooks must not leave a running thread behind.
  _threadRunning.store(false, std::memory_order_release);
  WakeWorker();
  if (_thread.joinable())
    _thread.join();
  delete handedOver_.exchange(nullptr, std::memory_order_acq_rel);
  if (instance == this)
    instance = nullptr;
}

TrackingManager& TrackingManager::Instance() {
  if (instance == nullptr || instance->destroyed()) {
    Engine& engine = Engine::get();
    TrackingManager* found = engine.findComponent<TrackingManager>();
    if (found == nullptr)
      found = engine.createObject(kObjectName).addComponent<TrackingManager>();
    instance = found;
  }
  instance->object().markSurviveLoads();
  return *instance;
}

TrackingInitState TrackingManager::InitState() const {
  return TrackingLoader::initState.load(std::memory_order_acquire);
}

// ---- Hooks ----------------------------------------------------------------------------------

void TrackingManager::onCreate() {
  RequestPermissions();
  ApplyScreenSettings();
  if (asyncInit) {
    // A sequence can only run once the component is live: it starts in the enable hook that
    // follows this one.
    initEventSequencePending_ = true;
    if (!_threadRunning.load(std::memory_order_acquire))
      StartWorker();
    SettleWorkerInLockstep();
    return;
  }
  StartUpSynchronously();
}

void TrackingManager::onEnable() {
  if (!initEventSequencePending_)
    return;
  initEventSequencePending_ = false;
  startSequence(InitEventSequence());
}

void TrackingManager::onStart() {
  // The engine sends no resume report when the game launches, as some players do; the start
  // stands in for it, so that the launch's report is the one that is ignored and the first
  // return from a real pause reopens the runtime.
  firstTime = true;
}

// The Back key is not read here: the manager outlives every scene, and each scene's Back-key
// component says what Back does there (back to the menu from the ride, quit from the menu).
void TrackingManager::onFrame() {
  SettleWorkerInLockstep();
  AdoptWorkerModules();
  if (InitState() == TrackingInitState::INIT_OK && !pauseState)
    Pump();
}

void TrackingManager::onDisable() {
  StopThread();
}

void TrackingManager::onDestroy() {
  CloseUserGen();
  if (instance == this)
    instance = nullptr;
}

void TrackingManager::onPause() {
  ChangeModulsState(false, false, false, false, false, false);
  CloseUserGen();
  pauseState = true;
}

void TrackingManager::onResume() {
  if (firstTime)
    startSequence(RestartSequence());
  firstTime = true;
}

// ---- Start-up -------------------------------------------------------------------------------

void TrackingManager::RequestPermissions() {
  for (const char* permission : {Permissions::kExternalStorageWrite,
                                 Permissions::kExternalStorageRead, Permissions::kCoarseLocation})
    if (!Permissions::hasPermission(permission))
      Permissions::requestPermission(permission);
}

void TrackingManager::ApplyScreenSettings() {
  Screen::setSleepTimeout(Screen::kNeverSleep);
  Screen::setTargetFrameRate(kTargetFrameRate);
  Application::setRunInBackground(runInBackground);
}

void TrackingManager::StartUpSynchronously() {
  initState.store(TrackingLoader::InitTrackingLibraries(), std::memory_order_release);
  const TrackingInitState state = initState.load(std::memory_order_acquire);
  initEvent.raise(state);
  if (state == TrackingInitState::INIT_OK)
    TrackingInit();
}

void TrackingManager::TrackingInit() {
  if (trackingInitialized.load(std::memory_order_acquire))
    return;
  try {
    TrackerModules modules = CreateModules();
    RunTracker();
    InstallModules(std::move(modules));
  } catch (const std::exception& e) {
    log::error(e.what());
    // A half-opened runtime would refuse the next opening.
    bt::Tracker::Release();
  }
}

TrackerModules TrackingManager::CreateModules() const {
  switch (wifiConnect) {
    case WifiConnect::HeadsetBox:
      bt::Tracker::Init("", bt::TrackerMode::DEBUG);
      bt::Tracker::SetConfigValue(bt::Tracker::kIPAddressKey, kHeadsetBoxAddress);
      break;
    case WifiConnect::TvBox:
      bt::Tracker::Init("", bt::TrackerMode::DEBUG);
      bt::Tracker::SetConfigValue(bt::Tracker::kIPAddressKey, kTvBoxAddress);
      break;
    case WifiConnect::none:
    default:
      bt::Tracker::Init("", bt::TrackerMode::RELEASE);
      break;
  }
  log::info("Init OK");
  TrackerModules modules;
  modules.depth = bt::DepthSensor::Create();
  modules.color = bt::ColorSensor::Create();
  modules.user = bt::UserTracker::Create();
  modules.skeleton = bt::SkeletonTracker::Create();
  modules.gestures = bt::GestureRecognizer::Create();
  modules.hands = bt::HandTracker::Create();
  return modules;
}

void TrackingManager::RunTracker() {
  bt::Tracker::Run();
  log::info("Run OK");
}

void TrackingManager::InstallModules(TrackerModules modules) {
  depthSensor = std::move(modules.depth);
  colorSensor = std::move(modules.color);
  userTracker = std::move(modules.user);
  skeletonTracker = std::move(modules.skeleton);
  gestureRecognizer = std::move(modules.gestures);
  handTracker = std::move(modules.hands);
  ChangeModulsState(skeletonTrackerModuleOn, handsTrackerModuleOn, depthModuleOn, colorModuleOn,
                    gesturesRecognizerModuleOn, userTrackerModuleOn);
  trackingInitialized.store(true, std::memory_order_release);
}

Sequence TrackingManager::InitEventSequence() {
  while (!trackingInitialized.load(std::memory_order_acquire) &&
         !workerGaveUp_.load(std::memory_order_acquire))
    co_await WaitEndOfFrame{};
  initEvent.raise(initState.load(std::memory_order_acquire));
}

// ---- The start-up worker --------------------------------------------------------------------

void TrackingManager::StartWorker() {
  if (_thread.joinable())
    _thread.join();  // an earlier worker that was stopped
  // Raised here rather than by the worker, so that a stop that comes before the worker runs
  // is not undone by it.
  _threadRunning.store(true, std::memory_order_release);
  workerGaveUp_.store(false, std::memory_order_release);
  workerIdle_.store(false, std::memory_order_release);
  workerEnded_.store(false, std::memory_order_release);
  openWanted_.store(true, std::memory_order_release);
  _thread = std::thread([this] { ThreadedWork(); });
}

void TrackingManager::StopThread() {
  _threadRunning.store(false, std::memory_order_release);
  WakeWorker();
  // Waits for the worker's current pass, a pending library start-up included.
  if (_thread.joinable())
    _thread.join();
}

void TrackingManager::ThreadedWork() {
  while (_threadRunning.load(std::memory_order_acquire)) {
    if (!WaitForWork())
      break;
    EnterRuntimeOnWorker();
    const TrackingInitState state = TrackingLoader::InitTrackingLibraries();
    initState.store(state, std::memory_order_release);
    const bool keepGoing = state == TrackingInitState::INIT_OK && OpenOnWorker();
    LeaveRuntime();
    if (!keepGoing) {
      // The worker ends; _threadRunning stays raised, so no second worker is started.
      workerGaveUp_.store(true, std::memory_order_release);
      return;
    }
  }
  workerEnded_.store(true, std::memory_order_release);
  // Given up on the main thread (the stream did not start): ended as above.
  if (workerGaveUp_.load(std::memory_order_acquire))
    return;
  _threadRunning.store(false, std::memory_order_release);
}

bool TrackingManager::WaitForWork() {
  for (;;) {
    const uint32_t seen = workerWake_.load(std::memory_order_acquire);
    workerIdle_.store(true, std::memory_order_release);
    if (!_threadRunning.load(std::memory_order_acquire) ||
        workerGaveUp_.load(std::memory_order_acquire))
      return false;
    if (WorkerHasWork()) {
      workerIdle_.store(false, std::memory_order_release);
      return true;
    }
    workerWake_.wait(seen, std::memory_order_acquire);
  }
}

bool TrackingManager::WorkerHasWork() const {
  // The hand-over slot is read before the open flag: the main thread raises the flag before
  // it empties the slot, so an empty slot here means the flag is seen too.
  const bool handOverPending = handedOver_.load(std::memory_order_acquire) != nullptr;
  return openWanted_.load(std::memory_order_acquire) && !handOverPending &&
         !trackingInitialized.load(std::memory_order_acquire);
}

bool TrackingManager::WorkerSettled() const {
  if (!_threadRunning.load(std::memory_order_acquire) ||
      workerGaveUp_.load(std::memory_order_acquire) || workerEnded_.load(std::memory_order_acquire))
    return true;
  // Waiting for an answer that only a later frame brings.
  if (TrackingLoader::awaitingAnswer.load(std::memory_order_acquire) &&
      !TrackingLoader::initComplete.load(std::memory_order_acquire))
    return true;
  return workerIdle_.load(std::memory_order_acquire) && !WorkerHasWork();
}

void TrackingManager::SettleWorkerInLockstep() const {
  if (Application::platform() != RuntimePlatform::Headless)
    return;
  // The worker's steps take real time, which headless frames do not follow: the frame waits
  // for them, so that the runtime opens at the same frame in every run.
  while (!WorkerSettled())
    std::this_thread::yield();
}

bool TrackingManager::OpenOnWorker() {
  const uint64_t closesBefore = closeCount_.load(std::memory_order_acquire);
  try {
    auto* modules = new TrackerModules(CreateModules());
    delete handedOver_.exchange(modules, std::memory_order_acq_rel);
    return true;
  } catch (const std::exception& e) {
    bt::Tracker::Release();
    // The main thread closed the runtime while it was being opened: not a failure of the
    // start-up; the worker opens it again when asked.
    if (closeCount_.load(std::memory_order_acquire) != closesBefore)
      return true;
    log::error(e.what());
    return false;
  }
}

void TrackingManager::AdoptWorkerModules() {
  TrackerModules* modules = handedOver_.load(std::memory_order_acquire);
  if (modules == nullptr)
    return;
  if (modules->alive() && openWanted_.load(std::memory_order_acquire)) {
    // The stream starts here, on the main thread, which owns the game's clock.
    try {
      RunTracker();
      InstallModules(std::move(*modules));  // raises trackingInitialized
    } catch (const std::exception& e) {
      log::error(e.what());
      bt::Tracker::Release();
      // Given up as a failure on the worker would be: the worker ends.
      workerGaveUp_.store(true, std::memory_order_release);
    }
  } else {
    // Closed since the worker opened it (a pause, a stop): nothing to take up.
    bt::Tracker::Release();
  }
  delete handedOver_.exchange(nullptr, std::memory_order_acq_rel);
  WakeWorker();
}

void TrackingManager::WakeWorker() {
  workerWake_.fetch_add(1, std::memory_order_release);
  workerWake_.notify_all();
}

void TrackingManager::EnterRuntimeOnWorker() {
  while (runtimeBusy_.exchange(true, std::memory_order_acquire))
    runtimeBusy_.wait(true, std::memory_order_relaxed);
}

bool TrackingManager::TryEnterRuntimeOnMain() {
  return !runtimeBusy_.exchange(true, std::memory_order_acquire);
}

void TrackingManager::LeaveRuntime() {
  runtimeBusy_.store(false, std::memory_order_release);
  runtimeBusy_.notify_all();
}

// ---- Running --------------------------------------------------------------------------------

bool TrackingManager::WorkerOpeningPending() const {
  return asyncInit && _threadRunning.load(std::memory_order_acquire) &&
         !workerGaveUp_.load(std::memory_order_acquire) &&
         openWanted_.load(std::memory_order_acquire) &&
         !trackingInitialized.load(std::memory_order_acquire);
}

void TrackingManager::Pump() {
  // Closed on purpose (stopped, or closed by a bound call): nothing to pump until it is
  // started again, and no error line each frame about it.
  if (!openWanted_.load(std::memory_order_acquire))
    return;
  // A runtime the worker is about to open is not pumped before it is open.
  if (WorkerOpeningPending())
    return;
  if (!TryEnterRuntimeOnMain())
    return;  // the start-up worker is using the runtime; this frame goes without
  RuntimeScope scope{runtimeBusy_};
  try {
    bt::Tracker::Update();
    lastPumpFailure_.clear();
  } catch (const std::exception& e) {
    // The same failure frame after frame is logged once.
    if (lastPumpFailure_ != e.what()) {
      lastPumpFailure_ = e.what();
      log::error(lastPumpFailure_);
    }
  }
}

void TrackingManager::StartTracking() {
  if (!asyncInit) {
    // As on the worker: the runtime opens only after a start-up that answered INIT_OK, so a
    // failed start-up keeps the game in phone mode however often it is paused and resumed.
    if (initState.load(std::memory_order_acquire) != TrackingInitState::INIT_OK)
      return;
    openWanted_.store(true, std::memory_order_release);
    TrackingInit();
    return;
  }
  openWanted_.store(true, std::memory_order_release);
  if (!_threadRunning.load(std::memory_order_acquire))
    StartWorker();
  else
    WakeWorker();
  SettleWorkerInLockstep();
}

void TrackingManager::StopTracking() {
  ChangeModulsState(false, false, false, false, false, false);
  CloseUserGen();
}

void TrackingManager::CloseUserGen() {
  if (depthSensor)
    depthSensor->OnUpdateEvent.unsubscribe(this);
  if (colorSensor)
    colorSensor->OnUpdateEvent.unsubscribe(this);
  if (userTracker)
    userTracker->OnUpdateEvent.unsubscribe(this);
  if (skeletonTracker)
    skeletonTracker->OnUpdateEvent.unsubscribe(this);
  if (gestureRecognizer)
    gestureRecognizer->OnUpdateEvent.unsubscribe(this);
  if (handTracker)
    handTracker->OnUpdateEvent.unsubscribe(this);
  // The handlers are gone with the modules: the flags say so, and the next opening subscribes
  // the wanted modules again.
  prevSkel = prevHand = prevGest = prevDepth = prevColor = prevUser = false;
  DropModulesAndCopies();
  // Counted before the release, so that a worker whose opening fails because of this close
  // sees the close and does not take the failure for its own.
  closeCount_.fetch_add(1, std::memory_order_acq_rel);
  openWanted_.store(false, std::memory_order_release);
  bt::Tracker::Release();
  log::info("CloseUserGen");
  trackingInitialized.store(false, std::memory_order_release);
  WakeWorker();
}

void TrackingManager::DropModulesAndCopies() {
  depthFrame.drop();
  colorFrame.drop();
  userFrame.drop();
  skeletonData.drop();
  handTrackerData.drop();
  depthSensor.reset();
  colorSensor.reset();
  userTracker.reset();
  skeletonTracker.reset();
  gestureRecognizer.reset();
  handTracker.reset();
}

void TrackingManager::DepthModuleStart() {
  depthModuleOn = colorModuleOn = userTrackerModuleOn = true;
  log::info("DepthModuleStart");
  ChangeModulsState(skeletonTrackerModuleOn, handsTrackerModuleOn, depthModuleOn, colorModuleOn,
                    gesturesRecognizerModuleOn, userTrackerModuleOn);
}

void TrackingManager::DepthModuleClose() {
  depthModuleOn = colorModuleOn = userTrackerModuleOn = false;
  ChangeModulsState(skeletonTrackerModuleOn, handsTrackerModuleOn, false, false,
                    gesturesRecognizerModuleOn, false);
}

void TrackingManager::ChangeModulsState(bool skel, bool hand, bool depth, bool color, bool gest,
                                        bool user) {
  if (!skeletonTracker)
    return;  // closed: the wanted flags are applied when the runtime opens
  // One row of the switching table: a module whose state changes loses its stored copy and
  // has the manager's handler subscribed or unsubscribed.
  auto change = [this](bool requested, bool& subscribed, auto& module, auto handler,
                       auto dropCopy) {
    if (requested == subscribed)
      return;
    dropCopy();
    subscribed = requested;
    if (requested)
      module->OnUpdateEvent.subscribe(this, handler);
    else
      module->OnUpdateEvent.unsubscribe(this);
  };
  change(skel, prevSkel, skeletonTracker, &HandleOnSkeletonUpdateEvent,
         [] { skeletonData.drop(); });
  change(hand, prevHand, handTracker, &HandleOnHandsUpdateEvent, [] { handTrackerData.drop(); });
  change(gest, prevGest, gestureRecognizer, &OnNewGestures, [] {});
  change(depth, prevDepth, depthSensor, &HandleOnDepthSensorUpdateEvent, [] { depthFrame.drop(); });
  change(color, prevColor, colorSensor, &HandleOnColorSensorUpdateEvent, [] { colorFrame.drop(); });
  change(user, prevUser, userTracker, &HandleOnUserTrackerUpdateEvent, [] { userFrame.drop(); });
}

Sequence TrackingManager::RestartSequence() {
  while (pauseState) {
    StartTracking();
    pauseState = false;
    co_await WaitFrame{};
  }
  co_await WaitFrame{};
}

// ---- Module handlers ------------------------------------------------------------------------

void TrackingManager::HandleOnSkeletonUpdateEvent(const bt::SkeletonData& data) {
  skeletonData.replace(data);
  skeletonData.raise(onSkeletonTrackerUpdate);
}

void TrackingManager::HandleOnHandsUpdateEvent(const bt::HandTrackerData& data) {
  handTrackerData.replace(data);
  handTrackerData.raise(onHandsTrackerUpdate);
}

void TrackingManager::OnNewGestures(const bt::GestureData& data) {
  if (data.NumGestures() <= 0 || onNewGesture.empty())
    return;
  for (const bt::Gesture& gesture : data.Gestures())
    onNewGesture.raise(gesture);
}

void TrackingManager::HandleOnDepthSensorUpdateEvent(const bt::DepthFrame& frame) {
  depthFrame.replace(frame);
  depthFrame.raise(onDepthUpdate);
}

void TrackingManager::HandleOnColorSensorUpdateEvent(const bt::ColorFrame& frame) {
  colorFrame.replace(frame);
  colorFrame.raise(onColorUpdate);
}

void TrackingManager::HandleOnUserTrackerUpdateEvent(const bt::UserFrame& frame) {
  userFrame.replace(frame);
  userFrame.raise(onUserTrackerUpdate);
}

// The start-up event in scene data: the calls its listeners are, for every state or by state.
template <>
struct FieldCodec<InitEvent> {
  static std::string kind() { return "action list or action lists by start-up state"; }
  static void read(const nlohmann::json& j, InitEvent& v, ReferenceResolver& r) {
    v.readSceneCalls(j, r);
  }
  static nlohmann::json write(const InitEvent& v) { return v.sceneCallsJson(); }
};

// The scene sets how the manager reaches the sensor and which modules it wants; the rest of
// its state is its own. Start and stop can be bound to buttons.
void TrackingManager::reflect(TypeBuilder<TrackingManager>& t) {
  t.disallowMultiple();
  t.field("depthModuleOn", &TrackingManager::depthModuleOn);
  t.field("colorModuleOn", &TrackingManager::colorModuleOn);
  t.field("userTrackerModuleOn", &TrackingManager::userTrackerModuleOn);
  t.field("skeletonTrackerModuleOn", &TrackingManager::skeletonTrackerModuleOn);
  t.field("gesturesRecognizerModuleOn", &TrackingManager::gesturesRecognizerModuleOn);
  t.field("handsTrackerModuleOn", &TrackingManager::handsTrackerModuleOn);
  t.field("wifiConnect", &TrackingManager::wifiConnect);
  t.field("runInBackground", &TrackingManager::runInBackground);
  t.field("asyncInit", &TrackingManager::asyncInit);
  t.field("initEvent", &TrackingManager::initEvent);
  t.operation("StartTracking", &TrackingManager::StartTracking);
  t.operation("StopTracking", &TrackingManager::StopTracking);
  t.operation("CloseUserGen", &TrackingManager::CloseUserGen);
}

}  // namespace orbek
