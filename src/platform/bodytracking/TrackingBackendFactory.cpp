/*
 * Turns the command line's tracking options into a back end and puts it behind the Tracker. create
 * only validates and builds; install calls it, sets the optional start-up delay in frames, opens
 * the recorder with the new back end's field of view, and hands both to the Tracker last, so that
 * each step that can fail comes before the switch.
 */
#include "platform/bodytracking/TrackingBackendFactory.h"

#include "platform/bodytracking/JavaStartupResponder.h"
#include "platform/bodytracking/NoTrackingBackend.h"
#include "platform/bodytracking/Tracker.h"
#include "platform/bodytracking/TrackingRecorder.h"

namespace orbek::bt {

std::shared_ptr<TrackingBackend> TrackingBackendFactory::create(
    const TrackingBackendOptions& options, std::string& error) {
  if (options.startupFailureId < 0 || options.startupFailureId > 4) {
    error = "the tracking start-up failure id must be 1 to 4, not " +
            std::to_string(options.startupFailureId);
    return nullptr;
  }
  const std::string& name = options.tracker;
  if (name == "none")
    return std::make_shared<NoTrackingBackend>(options.startupFailureId,
                                               options.startupDelaySeconds);
  if (name == "sim") {
    // A copy, since the options are const; the shared start-up fields override whatever the sim
    // settings hold.
    SimulatedSensorSettings settings = options.sim;
    settings.startupFailureId = options.startupFailureId;
    settings.startupDelaySeconds = options.startupDelaySeconds;
    return std::make_shared<SimulatedSensor>(settings);
  }
  const std::string prefix = kReplayPrefix;
  // The size test sends a bare "replay:" to the unknown-name error below instead of loading an
  // empty path.
  if (name.starts_with(prefix) && name.size() > prefix.size()) {
    ReplaySettings settings = options.replay;
    settings.startupFailureId = options.startupFailureId;
    settings.startupDelaySeconds = options.startupDelaySeconds;
    return ReplayBackend::load(name.substr(prefix.size()), settings, error);
  }
  error = "unknown tracking back end \"" + name + "\" (none, sim or replay:FILE)";
  return nullptr;
}

std::shared_ptr<TrackingBackend> TrackingBackendFactory::install(
    const TrackingBackendOptions& options, std::string& error) {
  auto backend = create(options, error);
  if (!backend)
    return nullptr;
  if (JavaStartupResponder* startup = backend->startupResponder();
      startup && options.startupDelayFrames)
    startup->answerOnFrames(*options.startupDelayFrames);
  std::shared_ptr<TrackingRecorder> recorder;
  if (!options.recordFile.empty()) {
    recorder = TrackingRecorder::create(options.recordFile, backend->fieldOfView(), error);
    if (!recorder)
      return nullptr;
  }
  Tracker::setBackend(backend);
  // Without a record file this passes nullptr, which drops a recorder left from an earlier
  // install.
  Tracker::setRecorder(recorder);
  return backend;
}

}  // namespace orbek::bt
