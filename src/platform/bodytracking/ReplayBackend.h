#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "platform/bodytracking/JavaStartupResponder.h"
#include "platform/bodytracking/TrackingBackend.h"
#include "platform/bodytracking/TrackingStreamReader.h"

namespace orbek::bt {

struct ReplaySettings {
  // Starts again from the first frame after the last one (a short recording plays for as
  // long as the game runs); off, the stream ends silently after its last frame.
  bool loop = true;
  // The Android start-up answer: its delay and a forced failure id (0 = none).
  double startupDelaySeconds = 0.05;
  int startupFailureId = 0;
};

// --tracker replay:FILE: plays a recorded stream (TrackingRecorder) in its recorded timing.
//
// Frame i is due when the tracker's clock has advanced, since Run, as far as the recording
// had advanced from its first frame to frame i; each Update delivers every frame that has
// come due, oldest first (up to Tracker::kMaxFramesPerUpdate). A frame carries what was
// recorded in it, timestamps included (each later pass of a loop moved on by the passes
// before it, so they keep increasing); the tracker hands each module only its kind. A loop
// starts again one frame interval after the last frame. A recording cut short plays its whole
// frames, with one error line when it is loaded.
//
// The Android start-up class is registered while this is the tracker's back end and answers
// from its own thread, as with a sensor.
class ReplayBackend final : public TrackingBackend {
 public:
  // Reads and checks the whole file; nullptr with `error` set ("tracking stream FILE: frame
  // 3: bad skeleton record at byte 4711: ...") when it is not a sound stream.
  static std::shared_ptr<ReplayBackend> load(const std::filesystem::path& file,
                                             ReplaySettings settings, std::string& error);
  // The same from bytes in memory; `name` stands for the file in messages.
  static std::shared_ptr<ReplayBackend> fromBytes(std::string bytes, const std::string& name,
                                                  ReplaySettings settings, std::string& error);

  std::string name() const override { return "replay"; }
  void attach() override;
  void detach() override;
  void open(TrackerMode mode) override;
  void start(double now) override;
  bool poll(double now, const FrameRequest& wanted, SensorFrame& frame) override;
  void close() override;
  FieldOfView fieldOfView() const override { return reader_.fieldOfView(); }

  size_t frameCount() const { return reader_.frameCount(); }
  // Frames delivered since Run (across loops).
  size_t framesPlayed() const { return played_; }
  JavaStartupResponder& startup() { return startup_; }
  JavaStartupResponder* startupResponder() override { return &startup_; }

 private:
  ReplayBackend(TrackingStreamReader reader, ReplaySettings settings);
  // Microseconds from the first frame to frame `index`.
  uint64_t offsetOf(size_t index) const;
  uint64_t loopLength() const;

  TrackingStreamReader reader_;
  ReplaySettings settings_;
  JavaStartupResponder startup_;
  bool open_ = false;
  bool started_ = false;
  double startTime_ = 0.0;
  size_t next_ = 0;
  uint64_t loopStartUs_ = 0;
  size_t played_ = 0;
};

}  // namespace orbek::bt
