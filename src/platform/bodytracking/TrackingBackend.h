#pragma once

#include <map>
#include <mutex>
#include <optional>
#include <string>

#include "platform/bodytracking/FieldOfView.h"
#include "platform/bodytracking/FrameRequest.h"
#include "platform/bodytracking/SensorFrame.h"
#include "platform/bodytracking/TrackerMode.h"

namespace orbek::bt {

class JavaStartupResponder;

// The tracker's calls that a back end can be told to fail (see failCalls).
enum class TrackerCall { Init, Create, Run, Update };

// What stands behind the Tracker: where frames come from and whether the Android start-up
// class answers. One back end serves the process (Tracker::setBackend); the executable picks
// it with --tracker (TrackingBackendFactory).
//
// The tracker calls open/start/poll/close with its own lock held, so a back end sees them one
// at a time; each may come from the main thread or from a start-up worker thread.
class TrackingBackend {
 public:
  virtual ~TrackingBackend() = default;

  // "none", "sim", "replay".
  virtual std::string name() const = 0;

  // This back end becomes, or stops being, the tracker's: the place to register or remove
  // the Android start-up class with the Java bridge.
  virtual void attach() {}
  virtual void detach() {}

  // Tracker::Init: makes the sensor ready. Throws TrackerException when it cannot.
  virtual void open(TrackerMode mode) = 0;
  // Tracker::Run: the sensor starts streaming at `now` (seconds on the tracker's clock).
  virtual void start(double now) = 0;
  // The next frame due at `now`, with at least the kinds `wanted` asks for (it may hold
  // more; the tracker hands out what its modules want). Returns false when no frame is due.
  // A back end whose frames pile up may return several, one per call, oldest first.
  virtual bool poll(double now, const FrameRequest& wanted, SensorFrame& frame) = 0;
  // Tracker::Release: the stream ends. Harmless when not open.
  virtual void close() = 0;
  // How wide the camera whose frames this back end delivers sees.
  virtual FieldOfView fieldOfView() const { return {}; }
  // The Java side that answers the Android start-up; nullptr when there is none.
  virtual JavaStartupResponder* startupResponder() { return nullptr; }

  // For tests of the game's failure paths: every later call of that kind fails with a
  // TrackerException carrying `message`, until clearFailures().
  void failCalls(TrackerCall call, std::string message);
  void clearFailures();
  std::optional<std::string> failureFor(TrackerCall call) const;

 private:
  mutable std::mutex failuresMutex_;
  std::map<TrackerCall, std::string> failures_;
};

}  // namespace orbek::bt
