#pragma once

#include <atomic>
#include <memory>
#include <string>

#include "platform/bodytracking/ColorFrame.h"
#include "platform/bodytracking/DepthFrame.h"
#include "platform/bodytracking/GestureData.h"
#include "platform/bodytracking/HandTrackerData.h"
#include "platform/bodytracking/SkeletonData.h"
#include "platform/bodytracking/UserFrame.h"
#include "platform/core/Event.h"
#include "platform/scene/Component.h"
#include "platform/scene/Sequence.h"
#include "tracking/InitEvent.h"
#include "tracking/StoredCopy.h"
#include "tracking/TrackerModules.h"
#include "tracking/TrackingInitState.h"
#include "tracking/TrackingStartup.h"
#include "tracking/WifiConnect.h"

namespace orbek {

template <class T>
class TypeBuilder;

// The game's single front end to the tracking runtime.
//
// At creation it asks for the Android permissions the runtime needs, starts the tracking
// libraries (TrackingLoader), opens the runtime with the chosen connection, creates its six
// modules and subscribes to those that are wanted. Each frame it pumps the runtime; every
// module update is copied, kept as that module's latest data and raised again through the
// static events below, so the rest of the game subscribes once, here, and never to the
// runtime's modules, which come and go as the runtime is closed and reopened (at pause and
// resume, for one).
//
// Threads: everything runs on the main thread except the optional start-up worker
// (asyncInit, TrackingStartup), which starts the libraries, opens the runtime and creates the
// modules, and hands them over; the main thread takes them up at its next frame, starting the
// stream and subscribing the wanted modules. While the worker works, the per-frame pump stands
// aside. In headless runs, whose frames take no fixed real time, the main thread waits at each
// frame for the worker to settle (see TrackingStartup::waitUntilSettled), so that a run with
// the same seed opens the runtime at the same frame every time.
class TrackingManager : public Component, private TrackingStartup::Steps {
 public:
  // Runs before every consumer of tracking data, so their frame hooks see this frame's data.
  static constexpr int kExecutionOrder = -1000;
  static constexpr const char* kObjectName = "TrackingManager";
  static constexpr const char* kHeadsetBoxAddress = "192.168.1.1";
  static constexpr const char* kTvBoxAddress = "192.168.43.1";

  TrackingManager();
  ~TrackingManager() override;

  const char* typeName() const override { return "TrackingManager"; }
  // What scene data may set (see registerTrackingComponents).
  static void reflect(TypeBuilder<TrackingManager>& t);
  int executionOrder() const override { return kExecutionOrder; }

  // ---- Fields, in declaration order (the scene sets wifiConnect, runInBackground, asyncInit,
  // the wanted modules and the listeners of initEvent).
 private:
  TrackingStartup startup_{*this};

 public:
  const std::atomic<bool>& _threadRunning = startup_.running();  // the start-up worker is running
  bool depthModuleOn = true;
  bool colorModuleOn = true;
  bool userTrackerModuleOn = true;
  bool skeletonTrackerModuleOn = true;
  bool gesturesRecognizerModuleOn = true;
  bool handsTrackerModuleOn = true;
  WifiConnect wifiConnect = WifiConnect::none;
  bool runInBackground = false;
  bool asyncInit = false;
  // Result of this manager's last library start-up (written by the worker too).
  std::atomic<TrackingInitState> initState{TrackingInitState::INIT_TRACKING_MANAGER_NOT_INSTALLED};
  InitEvent initEvent;
  // Whether the manager's handler is subscribed to that module now.
  bool prevSkel = false;
  bool prevHand = false;
  bool prevDepth = false;
  bool prevColor = false;
  bool prevGest = false;
  bool prevUser = false;
  bool pauseState = false;  // the runtime was closed because the application was paused
  bool firstTime = false;   // a resume report has been seen before
  std::atomic<bool> trackingInitialized{false};  // the runtime is open and the modules exist

  // Returns the class-wide state to how a fresh process has it; listed with the module's
  // other class-state resets so the test harness can start every test clean.
  static void resetClassState();

  // ---- Process-wide events; the argument is the manager's stored copy, valid until the
  // next update of the same module, until that module is switched off or until the runtime
  // is closed, whichever comes first.
  static inline Event<const bt::DepthFrame&> onDepthUpdate;
  static inline Event<const bt::ColorFrame&> onColorUpdate;
  static inline Event<const bt::UserFrame&> onUserTrackerUpdate;
  static inline Event<const bt::SkeletonData&> onSkeletonTrackerUpdate;
  static inline Event<const bt::HandTrackerData&> onHandsTrackerUpdate;
  static inline Event<const bt::Gesture&> onNewGesture;

  // ---- Process-wide properties: the module objects (empty while the runtime is closed)...
  static const std::shared_ptr<bt::DepthSensor>& DepthSensor() { return modules.depth; }
  static const std::shared_ptr<bt::ColorSensor>& ColorSensor() { return modules.color; }
  static const std::shared_ptr<bt::UserTracker>& UserTracker() { return modules.user; }
  static const std::shared_ptr<bt::SkeletonTracker>& SkeletonTracker() { return modules.skeleton; }
  static const std::shared_ptr<bt::GestureRecognizer>& GestureRecognizer() {
    return modules.gestures;
  }
  static const std::shared_ptr<bt::HandTracker>& HandTracker() { return modules.hands; }
  // ...and the latest stored copies (nullptr when there is none).
  static const bt::DepthFrame* DepthFrame() { return depthFrame.get(); }
  static const bt::ColorFrame* ColorFrame() { return colorFrame.get(); }
  static const bt::UserFrame* UserFrame() { return userFrame.get(); }
  static const bt::SkeletonData* SkeletonData() { return skeletonData.get(); }
  static const bt::HandTrackerData* HandTrackerData() { return handTrackerData.get(); }

  // The manager of the running game: a cached one, else one found in the loaded scenes, else
  // a new object "TrackingManager" with a default manager (synchronous start-up). The result
  // survives scene loads from now on.
  static TrackingManager& Instance();

  // The process-wide start-up state (TrackingLoader.initState), not this manager's field.
  TrackingInitState InitState() const;

  // Opens the runtime again (the libraries' start-up is not repeated without asyncInit; a
  // start-up that did not answer INIT_OK leaves it closed).
  void StartTracking();
  // Unsubscribes every module and closes the runtime; the pump stays quiet until started.
  void StopTracking();
  // Closes the runtime: the modules and stored copies are dropped.
  void CloseUserGen();
  // Switches the depth, colour and user modules on / off; the others keep running.
  void DepthModuleStart();
  void DepthModuleClose();

  // Subscribes or unsubscribes each module (in the order of the module table: skeleton, hand,
  // gesture, depth, colour, user) whose requested state differs from its subscribed flag. Nothing
  // happens while the runtime is closed; the wanted flags are applied when it opens.
  void ChangeModulsState(bool skel, bool hand, bool depth, bool color, bool gest, bool user);

  // Hooks.
  void onCreate() override;
  void onEnable() override;
  void onStart() override;
  void onFrame() override;
  void onDisable() override;
  void onDestroy() override;
  void onPause() override;
  void onResume() override;

  // The runtime's module handlers (run inside the pump, on the main thread).
  static void HandleOnSkeletonUpdateEvent(const bt::SkeletonData& data);
  static void HandleOnHandsUpdateEvent(const bt::HandTrackerData& data);
  static void OnNewGestures(const bt::GestureData& data);
  static void HandleOnDepthSensorUpdateEvent(const bt::DepthFrame& frame);
  static void HandleOnColorSensorUpdateEvent(const bt::ColorFrame& frame);
  static void HandleOnUserTrackerUpdateEvent(const bt::UserFrame& frame);

 private:
  friend struct TrackingManagerState;
  friend struct TrackingModuleTable;

  // Process-wide state.
  static inline TrackerModules modules;
  static inline StoredCopy<bt::DepthFrame> depthFrame;
  static inline StoredCopy<bt::ColorFrame> colorFrame;
  static inline StoredCopy<bt::UserFrame> userFrame;
  static inline StoredCopy<bt::SkeletonData> skeletonData;
  static inline StoredCopy<bt::HandTrackerData> handTrackerData;
  static inline TrackingManager* instance = nullptr;

  void RequestPermissions();
  void ApplyScreenSettings();
  void StartUpSynchronously();
  // Opens the runtime on this (the main) thread and takes up the modules.
  void TrackingInit();
  // Tracker.Init with the chosen connection and the six modules. Throws on failure.
  TrackerModules CreateModules() const;
  // Tracker.Run. Throws on failure.
  static void RunTracker();
  void InstallModules(TrackerModules opened);
  // Subscribes the modules the wanted flags ask for and unsubscribes the others.
  void ApplyWantedModules();
  // Switches each module of the table to requestedOf(its row).
  template <class RequestedOf>
  void SwitchModules(RequestedOf requestedOf);
  void DropModulesAndCopies();
  void Pump();
  // In headless runs: waits until the start-up worker has settled.
  void SettleWorkerInLockstep() const;

  // ---- What the start-up worker does (TrackingStartup::Steps).
  TrackingInitState startLibraries() override;
  TrackerModules openRuntime() override;
  bool modulesAlive(const TrackerModules& opened) const override;
  void takeUp(TrackerModules opened) override;
  void releaseRuntime() override;
  bool runtimeOpen() const override;
  bool answerAwaitsFrames() const override;

  Sequence InitEventSequence();
  Sequence RestartSequence();

  bool initEventSequencePending_ = false;
  // The pump's last failure, so that one repeated frame after frame is logged once.
  std::string lastPumpFailure_;
};

}  // namespace orbek
