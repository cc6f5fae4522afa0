/*
 * Turns sensor frames from the current back end into events on the modules that are registered and
 * alive. One process-wide State, reached through state() and guarded by a mutex, holds the back
 * end, the module lists and the stream's flags. Init and Run open and start the stream; Update
 * then asks the back end for the kinds of data somebody wants, snapshots the modules and raises
 * their events with the mutex released, so handlers may call back into the tracker. Release, or a
 * change of back end, closes the stream and kills the registered modules, which do not revive on
 * the next Init.
 */
#include "platform/bodytracking/Tracker.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <utility>
#include <vector>

#include "platform/bodytracking/ColorSensor.h"
#include "platform/bodytracking/ConfigStore.h"
#include "platform/bodytracking/DepthSensor.h"
#include "platform/bodytracking/GestureRecognizer.h"
#include "platform/bodytracking/HandTracker.h"
#include "platform/bodytracking/NoTrackingBackend.h"
#include "platform/bodytracking/SensorFrame.h"
#include "platform/bodytracking/SkeletonTracker.h"
#include "platform/bodytracking/TrackerException.h"
#include "platform/bodytracking/TrackingBackend.h"
#include "platform/bodytracking/TrackingRecorder.h"
#include "platform/bodytracking/UserTracker.h"
#include "platform/core/Time.h"

namespace orbek::bt {

namespace detail {
// The tracker's way to end a module's life at Release.
struct TrackerModuleAccess {
  // TrackerModule keeps kill() private and befriends this struct, so the module lists below can
  // reach it without widening the modules' own interface.
  template <typename Module>
  static void kill(Module& module) {
    module.kill();
  }
};
}  // namespace detail

namespace {

// The live modules of one kind, and the reused list a delivery works on (so that handlers
// may create or drop modules while it runs, and no frame allocates).
template <typename Module>
struct ModuleList {
  // Weak, so registering does not keep a module alive: its life is up to whoever holds the pointer
  // from Create(). The strong pointers in `delivering` last for one delivery, so a handler that
  // drops the last outside reference does not destroy the module whose event is being raised.
  std::vector<std::weak_ptr<Module>> live;
  std::vector<std::shared_ptr<Module>> delivering;

  // Drops modules nobody holds any more; true when one is left.
  bool prune() {
    std::erase_if(live, [](const std::weak_ptr<Module>& m) { return m.expired(); });
    return !live.empty();
  }
  // Whether a live module's event has a handler: a frame of this kind would be seen.
  bool heard() const {
    return std::any_of(live.begin(), live.end(), [](const std::weak_ptr<Module>& weak) {
      const std::shared_ptr<Module> module = weak.lock();
      return module && !module->OnUpdateEvent.empty();
    });
  }
  void takeSnapshot() {
    delivering.clear();
    for (const auto& weak : live)
      if (auto module = weak.lock())
        delivering.push_back(std::move(module));
  }
  // A snapshot may still hold these modules while an Update is delivering; the flag set here makes
  // deliverTo skip those it has not reached yet.
  void killAll() {
    for (const auto& weak : live)
      if (auto module = weak.lock())
        detail::TrackerModuleAccess::kill(*module);
    live.clear();
  }
};

// The mutex guards the fields, with one exception: `frame` and the `delivering` lists are used
// without it by the thread that set `updating`, which keeps other Updates away from them.
struct State {
  std::mutex mutex;
  std::shared_ptr<TrackingBackend> backend = std::make_shared<NoTrackingBackend>();
  std::shared_ptr<TrackingRecorder> recorder;
  std::function<double()> clock;
  bool initialized = false;
  bool running = false;
  bool updating = false;
  TrackerMode mode = TrackerMode::RELEASE;

  ModuleList<DepthSensor> depth;
  ModuleList<ColorSensor> color;
  ModuleList<UserTracker> user;
  ModuleList<SkeletonTracker> skeleton;
  ModuleList<GestureRecognizer> gestures;
  ModuleList<HandTracker> hands;

  SensorFrame frame;

  // Runs with the mutex held, so a clock set through setClock must not call back into Tracker
  // functions that lock: the mutex is not recursive.
  double now() const { return clock ? clock() : Time::realtimeSinceStartup(); }

  // The images are the sensor's costliest data: a kind of image is asked for only when a
  // handler would see it (or a recorder keeps it), since its payload lives in the handlers only.
  FrameRequest wanted() {
    FrameRequest request;
    // prune() stands first so that expired modules are dropped even when nobody listens. With a
    // live depth module, no handler and no recorder, the request is false; setting a recorder
    // alone makes it true, but without a live module even a recorder gets no depth.
    request.depth = depth.prune() && (recorder || depth.heard());
    request.color = color.prune() && (recorder || color.heard());
    request.user = user.prune() && (recorder || user.heard());
    request.skeletons = skeleton.prune();
    request.gestures = gestures.prune();
    request.hands = hands.prune();
    return request;
  }
  void takeSnapshots() {
    depth.takeSnapshot();
    color.takeSnapshot();
    user.takeSnapshot();
    skeleton.takeSnapshot();
    gestures.takeSnapshot();
    hands.takeSnapshot();
  }
  void killModules() {
    depth.killAll();
    color.killAll();
    user.killAll();
    skeleton.killAll();
    gestures.killAll();
    hands.killAll();
  }
  // Called with the lock held.
  void closeStream() {
    killModules();
    // The back end is closed only if it was opened, which makes a second Release harmless.
    // `updating` is left alone: an Update in progress clears it itself in UpdateScope.
    if (initialized)
      backend->close();
    initialized = false;
    running = false;
  }
};

State& state() {
  static State theState;
  return theState;
}

// Call with the mutex held, since it reads the back end. Callers ask before changing any state, so
// a reported failure leaves the tracker as it was.
void throwIfFailing(const State& s, TrackerCall call) {
  if (auto failure = s.backend->failureFor(call))
    throw TrackerException(*failure);
}

template <typename Module>
void attach(ModuleList<Module>& list, const std::shared_ptr<Module>& module, const char* name) {
  State& s = state();
  // The check and the registration share one lock, so a Release on another thread comes either
  // before, and Create throws, or after, and the new module is killed with the rest.
  std::lock_guard lock(s.mutex);
  if (!s.initialized)
    throw TrackerException(std::string(name) + ".Create: the tracker is not initialised");
  throwIfFailing(s, TrackerCall::Create);
  list.live.push_back(module);
}

template <typename Module, typename Payload>
void deliverTo(std::vector<std::shared_ptr<Module>>& modules, const Payload& payload) {
  for (const auto& module : modules)
    if (module->IsAlive())
      module->OnUpdateEvent.raise(payload);
  modules.clear();
}

// Raises the frame's events in the documented order, each to the modules that existed when
// the frame was taken and are still alive.
void deliver(State& s) {
  SensorFrame& f = s.frame;
  if (f.hasSkeletons)
    deliverTo(s.skeleton.delivering, f.skeletons);
  if (f.hasHands)
    deliverTo(s.hands.delivering, f.hands);
  if (f.hasGestures)
    deliverTo(s.gestures.delivering, f.gestures);
  if (f.hasDepth)
    deliverTo(s.depth.delivering, f.depth);
  if (f.hasUser)
    deliverTo(s.user.delivering, f.user);
  if (f.hasColor)
    deliverTo(s.color.delivering, f.color);
  // Issues have no module with an alive flag, so this check takes its place: after a handler
  // releases the tracker, the frame's issues are not raised. isInitialized() locks the mutex, so
  // deliver must be called without it.
  if (f.hasIssues && Tracker::isInitialized())
    Tracker::onIssueUpdateEvent.raise(f.issues);
}

// Ends an Update: the frame's payloads are disposed (they were valid in the handlers only)
// and the next Update may run, also when a handler threw.
struct UpdateScope {
  State& s;
  ~UpdateScope() {
    // The frame and lists are emptied before `updating` is cleared; the other way round, another
    // thread's Update could start filling them while they are being cleared here.
    s.frame.disposeAll();
    s.depth.delivering.clear();
    s.color.delivering.clear();
    s.user.delivering.clear();
    s.skeleton.delivering.clear();
    s.gestures.delivering.clear();
    s.hands.delivering.clear();
    std::lock_guard lock(s.mutex);
    s.updating = false;
  }
};

}  // namespace

void Tracker::resetClassState() {
  // The setters lock the mutex themselves, so this must not be called with it held. Replacing the
  // back end also closes an open stream.
  setBackend(nullptr);
  setRecorder(nullptr);
  setClock(nullptr);
  onIssueUpdateEvent.clear();
}

void Tracker::Init(const std::string& config, TrackerMode mode) {
  State& s = state();
  std::lock_guard lock(s.mutex);
  if (!config.empty())
    throw TrackerException("Tracker.Init: configuration files are not supported (pass \"\")");
  if (s.initialized)
    throw TrackerException("Tracker.Init: already initialised (call Release first)");
  throwIfFailing(s, TrackerCall::Init);
  // If open throws, the flags below are not reached and the tracker stays uninitialised, so Init
  // can be tried again.
  s.backend->open(mode);
  s.mode = mode;
  s.initialized = true;
  s.running = false;
}

void Tracker::Run() {
  State& s = state();
  std::lock_guard lock(s.mutex);
  if (!s.initialized)
    throw TrackerException("Tracker.Run: the tracker is not initialised");
  throwIfFailing(s, TrackerCall::Run);
  if (s.running)
    return;
  s.backend->start(s.now());
  s.running = true;
}

void Tracker::Update() {
  State& s = state();
  {
    std::lock_guard lock(s.mutex);
    if (!s.initialized)
      throw TrackerException("Tracker.Update: the tracker is not initialised");
    throwIfFailing(s, TrackerCall::Update);
    // Covers both a call from inside a handler and one from another thread during a delivery:
    // neither waits, and neither delivers anything.
    if (s.updating || !s.running)
      return;
    s.updating = true;
  }
  UpdateScope scope{s};
  for (int delivered = 0; delivered < kMaxFramesPerUpdate; ++delivered) {
    std::shared_ptr<TrackingRecorder> recorder;
    {
      std::lock_guard lock(s.mutex);
      // Checked again for each frame, because a handler of the previous one may have called
      // Release while the mutex was free.
      if (!s.initialized || !s.running)
        break;
      const FrameRequest wanted = s.wanted();
      s.frame.clear(0);
      if (!s.backend->poll(s.now(), wanted, s.frame))
        break;
      // Taken under the same lock as the poll: a module created after this point waits for the
      // next frame. The recorder is copied for a similar reason, as setRecorder may replace it
      // while record() runs.
      s.takeSnapshots();
      recorder = s.recorder;
    }
    if (recorder)
      recorder->record(s.frame);
    deliver(s);
    s.frame.disposeAll();
  }
}

void Tracker::Release() {
  State& s = state();
  std::lock_guard lock(s.mutex);
  s.closeStream();
}

void Tracker::SetConfigValue(const std::string& key, const std::string& value) {
  ConfigStore::set(key, value);
}

std::string Tracker::GetConfigValue(const std::string& key) {
  return ConfigStore::get(key);
}

namespace {
// Half the image's extent at unit depth, across and down.
std::pair<float, float> halfExtents(const FieldOfView& camera) {
  constexpr float kDeg2Rad = 0.017453292f;
  return {std::tan(0.5f * camera.horizontal * kDeg2Rad),
          std::tan(0.5f * camera.vertical * kDeg2Rad)};
}
}  // namespace

Vector3 Tracker::ConvertRealWorldToProjective(const Vector3& real) {
  // Guards the division by Z below. The original X and Y of such a point are lost, so converting
  // back does not restore it.
  if (real.Z <= 0.0f)
    return {-1.0f, -1.0f, real.Z};
  const auto [halfX, halfY] = halfExtents(backend()->fieldOfView());
  // With a 90 degree field of view both ways, the half extents are tan(45°) = 1, so (500, 500,
  // 1000) gives X = 0.5 + 0.25 = 0.75 and Y = 0.5 - 0.25 = 0.25. Y is subtracted because image Y
  // grows downwards.
  return {0.5f + 0.5f * real.X / (real.Z * halfX), 0.5f - 0.5f * real.Y / (real.Z * halfY), real.Z};
}

Vector3 Tracker::ConvertProjectiveToRealWorld(const Vector3& projective) {
  const auto [halfX, halfY] = halfExtents(backend()->fieldOfView());
  const float z = projective.Z;
  // Inverse of the mapping above: 0.75 across at depth 1000 with a half extent of 1 gives 0.25 * 2
  // * 1000 = 500.
  return {(projective.X - 0.5f) * 2.0f * z * halfX, (0.5f - projective.Y) * 2.0f * z * halfY, z};
}

void Tracker::setBackend(std::shared_ptr<TrackingBackend> backend) {
  if (!backend)
    backend = std::make_shared<NoTrackingBackend>();
  State& s = state();
  std::shared_ptr<TrackingBackend> old;
  {
    std::lock_guard lock(s.mutex);
    // Must come before the swap, so that close() reaches the back end that was opened.
    s.closeStream();
    old = std::move(s.backend);
    old->detach();
    backend->attach();
    s.backend = std::move(backend);
  }
  // Dropped outside the lock: a back end's own thread may still be calling the game.
  old.reset();
}

std::shared_ptr<TrackingBackend> Tracker::backend() {
  State& s = state();
  std::lock_guard lock(s.mutex);
  return s.backend;
}

void Tracker::setRecorder(std::shared_ptr<TrackingRecorder> recorder) {
  State& s = state();
  // Declared outside the locked block, so that if this is the last reference, the old recorder is
  // destroyed after the mutex is released.
  std::shared_ptr<TrackingRecorder> old;
  {
    std::lock_guard lock(s.mutex);
    old = std::exchange(s.recorder, std::move(recorder));
  }
}

std::shared_ptr<TrackingRecorder> Tracker::recorder() {
  State& s = state();
  std::lock_guard lock(s.mutex);
  return s.recorder;
}

void Tracker::setClock(std::function<double()> clock) {
  State& s = state();
  std::lock_guard lock(s.mutex);
  s.clock = std::move(clock);
}

double Tracker::now() {
  State& s = state();
  std::lock_guard lock(s.mutex);
  return s.now();
}

bool Tracker::isInitialized() {
  State& s = state();
  std::lock_guard lock(s.mutex);
  return s.initialized;
}

bool Tracker::isRunning() {
  State& s = state();
  std::lock_guard lock(s.mutex);
  return s.running;
}

TrackerMode Tracker::mode() {
  State& s = state();
  std::lock_guard lock(s.mutex);
  return s.mode;
}

std::string Tracker::wirelessAddress() {
  // The mode outlives Release, so after a DEBUG session the stored address is still returned until
  // an Init with another mode succeeds.
  if (mode() != TrackerMode::DEBUG)
    return {};
  return GetConfigValue(kIPAddressKey);
}

// These overloads choose the list by module type. The name passed along only serves the error
// text, as in "DepthSensor.Create: the tracker is not initialised".
void Tracker::attachModule(const std::shared_ptr<DepthSensor>& module) {
  attach(state().depth, module, "DepthSensor");
}
void Tracker::attachModule(const std::shared_ptr<ColorSensor>& module) {
  attach(state().color, module, "ColorSensor");
}
void Tracker::attachModule(const std::shared_ptr<UserTracker>& module) {
  attach(state().user, module, "UserTracker");
}
void Tracker::attachModule(const std::shared_ptr<SkeletonTracker>& module) {
  attach(state().skeleton, module, "SkeletonTracker");
}
void Tracker::attachModule(const std::shared_ptr<GestureRecognizer>& module) {
  attach(state().gestures, module, "GestureRecognizer");
}
void Tracker::attachModule(const std::shared_ptr<HandTracker>& module) {
  attach(state().hands, module, "HandTracker");
}

}  // namespace orbek::bt
