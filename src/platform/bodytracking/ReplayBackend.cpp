#include "platform/bodytracking/ReplayBackend.h"

#include <cmath>

#include "platform/core/Log.h"

namespace orbek::bt {
namespace {

// A frame is due this much before its exact time, so that clock steps equal to the recorded
// frame interval meet frames whose timestamps were rounded to microseconds.
constexpr uint64_t kDueToleranceUs = 500;

uint64_t elapsedMicroseconds(double from, double to) {
  return to <= from ? 0 : static_cast<uint64_t>(std::llround((to - from) * 1e6));
}

// Said once, when the stream is loaded, not at every pass of a loop.
void warnIfCut(const TrackingStreamReader& reader, const std::string& name) {
  if (!reader.warning().empty())
    log::error("tracking stream " + name + ": " + reader.warning());
}

}  // namespace

std::shared_ptr<ReplayBackend> ReplayBackend::load(const std::filesystem::path& file,
                                                   ReplaySettings settings, std::string& error) {
  TrackingStreamReader reader;
  if (!reader.openFile(file)) {
    error = "tracking stream " + file.string() + ": " + reader.error();
    return nullptr;
  }
  warnIfCut(reader, file.string());
  return std::shared_ptr<ReplayBackend>(new ReplayBackend(std::move(reader), settings));
}

std::shared_ptr<ReplayBackend> ReplayBackend::fromBytes(std::string bytes, const std::string& name,
                                                        ReplaySettings settings,
                                                        std::string& error) {
  TrackingStreamReader reader;
  if (!reader.open(std::move(bytes))) {
    error = "tracking stream " + name + ": " + reader.error();
    return nullptr;
  }
  warnIfCut(reader, name);
  return std::shared_ptr<ReplayBackend>(new ReplayBackend(std::move(reader), settings));
}

ReplayBackend::ReplayBackend(TrackingStreamReader reader, ReplaySettings settings)
    : reader_(std::move(reader)), settings_(settings) {
  startup_.setDelay(settings_.startupDelaySeconds);
  startup_.setFailureId(settings_.startupFailureId);
}

void ReplayBackend::attach() {
  startup_.registerClass();
}

void ReplayBackend::detach() {
  startup_.unregisterClass();
}

void ReplayBackend::open(TrackerMode) {
  // The wireless client (DEBUG) plays the same file: nothing is ever reached over a network.
  open_ = true;
  started_ = false;
}

void ReplayBackend::start(double now) {
  if (!open_)
    return;
  started_ = true;
  startTime_ = now;
  next_ = 0;
  loopStartUs_ = 0;
  played_ = 0;
}

void ReplayBackend::close() {
  open_ = false;
  started_ = false;
}

uint64_t ReplayBackend::offsetOf(size_t index) const {
  return reader_.timestamp(index) - reader_.timestamp(0);
}

uint64_t ReplayBackend::loopLength() const {
  const size_t count = reader_.frameCount();
  const uint64_t span = offsetOf(count - 1);
  // One more average frame interval, so that the last and first frames do not coincide.
  const uint64_t interval = count > 1 ? span / (count - 1) : 33333;
  return span + (interval == 0 ? 1 : interval);
}

bool ReplayBackend::poll(double now, const FrameRequest&, SensorFrame& frame) {
  if (!started_)
    return false;
  if (next_ >= reader_.frameCount()) {
    if (!settings_.loop)
      return false;
    next_ = 0;
    loopStartUs_ += loopLength();
  }
  const uint64_t elapsed = elapsedMicroseconds(startTime_, now);
  const uint64_t due = loopStartUs_ + offsetOf(next_);
  if (elapsed + kDueToleranceUs < due)
    return false;
  // Each pass is stamped later than the one before, so the delivered stream never goes
  // back in time (and a recording of a looping replay plays again).
  reader_.readFrame(next_, frame, loopStartUs_);
  ++next_;
  ++played_;
  return true;
}

}  // namespace orbek::bt
