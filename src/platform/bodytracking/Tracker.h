#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/bodytracking/IssuesData.h"
#include "platform/bodytracking/TrackerMode.h"
#include "platform/bodytracking/Vector3.h"
#include "platform/core/Event.h"

namespace orbek::bt {

class ColorSensor;
class DepthSensor;
class GestureRecognizer;
class HandTracker;
class SkeletonTracker;
class TrackingBackend;
class TrackingRecorder;
class UserTracker;

// The tracking runtime's entry point, class-wide as the runtime is process-wide.
//
// Use, in this order:
//   1. Init("", mode): opens the runtime (RELEASE on this device, DEBUG the wireless client).
//   2. In DEBUG mode: SetConfigValue("Settings.IPAddress", address of the sensor box).
//   3. Create() the modules wanted (DepthSensor, ColorSensor, UserTracker, SkeletonTracker,
//      GestureRecognizer, HandTracker), then Run().
//   4. Subscribe to the modules' OnUpdateEvent (and to onIssueUpdateEvent) at any time.
//   5. Each frame Update(): delivers the sensor frames that arrived since the last Update,
//      synchronously on the calling thread. Nothing is ever raised outside Update.
//   6. Release(): the stream ends and every module is dead; Init again to reopen.
//
// Within one sensor frame the events are raised in this order: skeleton tracker, hand
// tracker, gesture recognizer, depth sensor, user tracker, colour sensor, then
// onIssueUpdateEvent when the frame reports issues. A frame reaches only the kinds of modules
// that exist; several modules of one kind all receive it.
//
// Payloads are valid during the handler only and are disposed (emptied) when it returns;
// keep a Clone() and Dispose() it when done.
//
// Failures (calls out of order, a back end that cannot open, injected failures) are thrown
// as TrackerException. Handlers' exceptions leave Update as they are. The calls are safe from
// any thread (a start-up worker may Init, Create and Run while the main thread updates);
// Update called again from inside one of its own handlers returns at once.
//
// Behind the runtime stands one TrackingBackend (TrackingBackendFactory builds the one that
// --tracker names): "none" (no sensor; Init fails), "sim" (SimulatedSensor) or "replay:FILE"
// (ReplayBackend). In DEBUG mode no back end reaches anything over a network: the sensor
// box's address is only kept in the config store.
class Tracker {
 public:
  static constexpr const char* kIPAddressKey = "Settings.IPAddress";
  // Frames delivered by one Update at most, when a back end has a backlog.
  static constexpr int kMaxFramesPerUpdate = 32;

  // `config` must be "" (the runtime's own configuration store). Throws TrackerException
  // when already initialised, when `config` is not empty or when the back end cannot open.
  static void Init(const std::string& config, TrackerMode mode);
  // Starts the stream; throws when not initialised. Harmless when already running.
  static void Run();
  // Throws when not initialised; does nothing before Run.
  static void Update();
  // Harmless when not initialised.
  static void Release();

  // The runtime's persistent configuration (ConfigStore); usable at any time.
  static void SetConfigValue(const std::string& key, const std::string& value);
  static std::string GetConfigValue(const std::string& key);

  // Sensor-frame millimetres to the image position of Joint::Proj (X 0 to 1 from the left
  // edge, Y 0 to 1 from the top, Z the depth in millimetres), and back, for the camera of the
  // current back end. A point at or behind the sensor's plane (Z <= 0) maps to X = Y = -1.
  static Vector3 ConvertRealWorldToProjective(const Vector3& real);
  static Vector3 ConvertProjectiveToRealWorld(const Vector3& projective);

  // Returns the class-wide state to how a fresh process has it; listed with the module's
  // other class-state resets so the test harness can start every test clean.
  static void resetClassState();

  // Issue updates (a sensor that stopped, and its return); raised inside Update.
  static inline Event<const IssuesData&> onIssueUpdateEvent;

  // ---- Engine side: what stands behind the runtime ----

  // Makes `backend` the source of frames (nullptr: NoTrackingBackend). An open tracker is
  // released first. The old back end is detached, the new one attached.
  static void setBackend(std::shared_ptr<TrackingBackend> backend);
  static std::shared_ptr<TrackingBackend> backend();
  // Every frame Update delivers is also handed to the recorder (nullptr: none).
  static void setRecorder(std::shared_ptr<TrackingRecorder> recorder);
  static std::shared_ptr<TrackingRecorder> recorder();
  // The clock, in seconds, that times the stream (nullptr: the engine's real time,
  // Time::realtimeSinceStartup). Tests set their own.
  static void setClock(std::function<double()> clock);
  static double now();

  static bool isInitialized();
  static bool isRunning();
  // The mode of the last Init.
  static TrackerMode mode();
  // In DEBUG mode the sensor box's address from the config store; "" otherwise.
  static std::string wirelessAddress();

 private:
  friend class ColorSensor;
  friend class DepthSensor;
  friend class GestureRecognizer;
  friend class HandTracker;
  friend class SkeletonTracker;
  friend class UserTracker;
  // The modules' Create(): registers the new module; throws when not initialised.
  static void attachModule(const std::shared_ptr<DepthSensor>& module);
  static void attachModule(const std::shared_ptr<ColorSensor>& module);
  static void attachModule(const std::shared_ptr<UserTracker>& module);
  static void attachModule(const std::shared_ptr<SkeletonTracker>& module);
  static void attachModule(const std::shared_ptr<GestureRecognizer>& module);
  static void attachModule(const std::shared_ptr<HandTracker>& module);
};

}  // namespace orbek::bt
