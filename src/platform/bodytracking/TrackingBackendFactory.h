#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/bodytracking/ReplayBackend.h"
#include "platform/bodytracking/SimulatedSensor.h"
#include "platform/bodytracking/TrackingBackend.h"

namespace orbek::bt {

// What the command line chose for the body tracking of a run.
struct TrackingBackendOptions {
  // "none", "sim" or "replay:FILE" (--tracker).
  std::string tracker = "none";
  // Records every delivered frame to this file (--record FILE); empty: no recording.
  std::filesystem::path recordFile;
  // 1 to 4: the Android start-up answers onInitFailure with this id, whatever the back end
  // (--tracker-init-fail N); 0: the back end answers as it does.
  int startupFailureId = 0;
  // How long the start-up answer takes, seconds.
  double startupDelaySeconds = 0.05;
  // When set, the start-up answer comes this many engine frames after the call instead
  // (JavaStartupResponder::answerOnFrames): headless runs, which must repeat exactly.
  std::optional<int> startupDelayFrames;
  // For "sim" and "replay:"; their start-up fields are replaced by the two above.
  SimulatedSensorSettings sim;
  ReplaySettings replay;
};

// Builds the back end that --tracker names and puts it, and the --record recorder, behind
// the Tracker.
class TrackingBackendFactory {
 public:
  static constexpr const char* kReplayPrefix = "replay:";

  // The back end alone; nullptr with `error` set for an unknown name, a replay file that is
  // not a sound stream, or a failure id outside 0 to 4.
  static std::shared_ptr<TrackingBackend> create(const TrackingBackendOptions& options,
                                                 std::string& error);
  // create(), then Tracker::setBackend and, with a record file, Tracker::setRecorder. Nothing
  // changes when it fails (nullptr, `error` set), also when the record file cannot be
  // written.
  static std::shared_ptr<TrackingBackend> install(const TrackingBackendOptions& options,
                                                  std::string& error);
};

}  // namespace orbek::bt
