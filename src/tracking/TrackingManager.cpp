#include "tracking/TrackingManager.h"

#include <exception>
#include <memory>
#include <string>
#include <tuple>
#include <type_traits>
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

// One row of the module table: where the manager keeps the module, which of its flags want it
// and say it is subscribed, the handler that copies its updates, how that copy is dropped and
// the event that raises it again.
template <class Module, class Handled, class Raised>
struct TrackingModuleRow {
  std::shared_ptr<Module> TrackerModules::*module;
  bool TrackingManager::*wanted;
  bool TrackingManager::*subscribed;
  void (*handler)(const Handled&);
  void (*dropCopy)();
  Event<const Raised&>* event;
};

// The six modules, in the order they are switched.
struct TrackingModuleTable {
  using M = TrackingManager;

  static const auto& rows() {
    static const auto table = std::tuple{
        TrackingModuleRow<bt::SkeletonTracker, bt::SkeletonData, bt::SkeletonData>{
            &TrackerModules::skeleton, &M::skeletonTrackerModuleOn, &M::prevSkel,
            &M::HandleOnSkeletonUpdateEvent, [] { M::skeletonData.drop(); },
            &M::onSkeletonTrackerUpdate},
        TrackingModuleRow<bt::HandTracker, bt::HandTrackerData, bt::HandTrackerData>{
            &TrackerModules::hands, &M::handsTrackerModuleOn, &M::prevHand,
            &M::HandleOnHandsUpdateEvent, [] { M::handTrackerData.drop(); },
            &M::onHandsTrackerUpdate},
        // Gestures are raised one by one as they come and have no stored copy.
        TrackingModuleRow<bt::GestureRecognizer, bt::GestureData, bt::Gesture>{
            &TrackerModules::gestures, &M::gesturesRecognizerModuleOn, &M::prevGest,
            &M::OnNewGestures, [] {}, &M::onNewGesture},
        TrackingModuleRow<bt::DepthSensor, bt::DepthFrame, bt::DepthFrame>{
            &TrackerModules::depth, &M::depthModuleOn, &M::prevDepth,
            &M::HandleOnDepthSensorUpdateEvent, [] { M::depthFrame.drop(); }, &M::onDepthUpdate},
        TrackingModuleRow<bt::ColorSensor, bt::ColorFrame, bt::ColorFrame>{
            &TrackerModules::color, &M::colorModuleOn, &M::prevColor,
            &M::HandleOnColorSensorUpdateEvent, [] { M::colorFrame.drop(); }, &M::onColorUpdate},
        TrackingModuleRow<bt::UserTracker, bt::UserFrame, bt::UserFrame>{
            &TrackerModules::user, &M::userTrackerModuleOn, &M::prevUser,
            &M::HandleOnUserTrackerUpdateEvent, [] { M::userFrame.drop(); },
            &M::onUserTrackerUpdate},
    };
    return table;
  }

  template <class F>
  static void forEach(F&& f) {
    std::apply([&f](const auto&... row) { (f(row), ...); }, rows());
  }
};

// The process-wide part of the manager goes back to its first state between tests.
struct TrackingManagerState {
  static void reset() {
    TrackingModuleTable::forEach([](const auto& row) {
      row.dropCopy();
      row.event->clear();
    });
    TrackingManager::modules = {};
    TrackingManager::instance = nullptr;
  }
};

namespace {
constexpr int kTargetFrameRate = 60;

// Frees the pump's hold on the runtime however the update ends.
struct RuntimeScope {
  TrackingStartup& startup;
  ~RuntimeScope() { startup.leaveRuntime(); }
};
}  // namespace

void TrackingManager::resetClassState() {
  TrackingManagerState::reset();
}

TrackingManager::TrackingManager() = default;

TrackingManager::~TrackingManager() {
  // Normally the worker was joined when the manager was disabled; a manager freed without
  // its hooks must not leave a running thread behind, nor one that calls into a manager half
  // destroyed.
  startup_.stop();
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
    if (!startup_.running().load(std::memory_order_acquire))
      startup_.start();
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
  startup_.adopt();
  if (InitState() == TrackingInitState::INIT_OK && !pauseState)
    Pump();
}

void TrackingManager::onDisable() {
  startup_.stop();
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
    TrackerModules opened = CreateModules();
    RunTracker();
    InstallModules(std::move(opened));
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
  TrackerModules created;
  TrackingModuleTable::forEach([&created](const auto& row) {
    auto& module = created.*row.module;
    module = std::remove_reference_t<decltype(module)>::element_type::Create();
  });
  return created;
}

void TrackingManager::RunTracker() {
  bt::Tracker::Run();
  log::info("Run OK");
}

void TrackingManager::InstallModules(TrackerModules opened) {
  modules = std::move(opened);
  ApplyWantedModules();
  trackingInitialized.store(true, std::memory_order_release);
}

Sequence TrackingManager::InitEventSequence() {
  while (!trackingInitialized.load(std::memory_order_acquire) && !startup_.gaveUp())
    co_await WaitEndOfFrame{};
  initEvent.raise(initState.load(std::memory_order_acquire));
}

// ---- What the start-up worker does ---------------------------------------------------------

TrackingInitState TrackingManager::startLibraries() {
  const TrackingInitState state = TrackingLoader::InitTrackingLibraries();
  initState.store(state, std::memory_order_release);
  return state;
}

TrackerModules TrackingManager::openRuntime() {
  return CreateModules();
}

bool TrackingManager::modulesAlive(const TrackerModules& opened) const {
  bool alive = true;
  TrackingModuleTable::forEach(
      [&](const auto& row) { alive = alive && (opened.*row.module)->IsAlive(); });
  return alive;
}

void TrackingManager::takeUp(TrackerModules opened) {
  // The stream starts here, on the main thread, which owns the game's clock.
  RunTracker();
  InstallModules(std::move(opened));  // raises trackingInitialized
}

void TrackingManager::releaseRuntime() {
  bt::Tracker::Release();
}

bool TrackingManager::runtimeOpen() const {
  return trackingInitialized.load(std::memory_order_acquire);
}

bool TrackingManager::answerAwaitsFrames() const {
  return TrackingLoader::awaitingAnswer.load(std::memory_order_acquire) &&
         !TrackingLoader::initComplete.load(std::memory_order_acquire);
}

void TrackingManager::SettleWorkerInLockstep() const {
  if (Application::platform() == RuntimePlatform::Headless)
    startup_.waitUntilSettled();
}

// ---- Running --------------------------------------------------------------------------------

void TrackingManager::Pump() {
  // Closed on purpose (stopped, or closed by a bound call): nothing to pump until it is
  // started again, and no error line each frame about it.
  if (!startup_.openWanted())
    return;
  // A runtime the worker is about to open is not pumped before it is open.
  if (asyncInit && startup_.openingPending())
    return;
  if (!startup_.tryEnterRuntime())
    return;  // the start-up worker is using the runtime; this frame goes without
  RuntimeScope scope{startup_};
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
    startup_.wantOpen();
    TrackingInit();
    return;
  }
  if (!startup_.running().load(std::memory_order_acquire))
    startup_.start();
  else
    startup_.requestOpen();
  SettleWorkerInLockstep();
}

void TrackingManager::StopTracking() {
  ChangeModulsState(false, false, false, false, false, false);
  CloseUserGen();
}

void TrackingManager::CloseUserGen() {
  // The handlers are gone with the modules: the flags say so, and the next opening subscribes
  // the wanted modules again.
  TrackingModuleTable::forEach([this](const auto& row) {
    if (const auto& module = modules.*row.module)
      module->OnUpdateEvent.unsubscribe(this);
    this->*row.subscribed = false;
  });
  DropModulesAndCopies();
  startup_.beginClose();
  bt::Tracker::Release();
  log::info("CloseUserGen");
  trackingInitialized.store(false, std::memory_order_release);
  startup_.finishClose();
}

void TrackingManager::DropModulesAndCopies() {
  TrackingModuleTable::forEach([](const auto& row) { row.dropCopy(); });
  modules = {};
}

void TrackingManager::DepthModuleStart() {
  depthModuleOn = colorModuleOn = userTrackerModuleOn = true;
  log::info("DepthModuleStart");
  ApplyWantedModules();
}

void TrackingManager::DepthModuleClose() {
  depthModuleOn = colorModuleOn = userTrackerModuleOn = false;
  ApplyWantedModules();
}

void TrackingManager::ChangeModulsState(bool skel, bool hand, bool depth, bool color, bool gest,
                                        bool user) {
  const bool requested[] = {skel, hand, gest, depth, color, user};  // in the table's order
  size_t row = 0;
  SwitchModules([&](const auto&) { return requested[row++]; });
}

void TrackingManager::ApplyWantedModules() {
  SwitchModules([this](const auto& row) { return this->*row.wanted; });
}

template <class RequestedOf>
void TrackingManager::SwitchModules(RequestedOf requestedOf) {
  if (!modules.skeleton)
    return;  // closed: the wanted flags are applied when the runtime opens
  // A module whose state changes loses its stored copy and has the manager's handler
  // subscribed or unsubscribed.
  TrackingModuleTable::forEach([&](const auto& row) {
    const bool on = requestedOf(row);
    bool& subscribed = this->*row.subscribed;
    if (on == subscribed)
      return;
    row.dropCopy();
    subscribed = on;
    auto& module = *(modules.*row.module);
    if (on)
      module.OnUpdateEvent.subscribe(this, row.handler);
    else
      module.OnUpdateEvent.unsubscribe(this);
  });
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
