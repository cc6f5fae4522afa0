#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>

#include "platform/bodytracking/FieldOfView.h"
#include "platform/bodytracking/SensorFrame.h"
#include "platform/bodytracking/TrackingStreamReader.h"

namespace orbek::bt {

// Records every frame the tracker delivers, whatever back end produces it (--record FILE),
// in our stream format (docs/tracking-stream.md); ReplayBackend plays the file back.
// Safe from any thread.
//
// The file is written as the frames come and flushed after each, so a recording the game
// did not close keeps every whole frame but the last (the reader then refuses the cut-off
// end with its position). A write failure is logged once and ends the recording. So does a
// frame that would make the file larger than the reader takes (about half an hour of frames
// with every image): the recording ends cleanly before it, with one line, and plays.
class TrackingRecorder {
 public:
  // Creates (or truncates) the file and writes the header; nullptr with `error` set when the
  // file cannot be written.
  // `camera` is how wide the recorded sensor sees (TrackingBackend::fieldOfView()).
  // `maxBytes` is the largest file written (tests give a small one).
  static std::shared_ptr<TrackingRecorder> create(
      const std::filesystem::path& file, const FieldOfView& camera, std::string& error,
      std::uintmax_t maxBytes = TrackingStreamReader::kMaxFileBytes);
  ~TrackingRecorder();
  TrackingRecorder(const TrackingRecorder&) = delete;
  TrackingRecorder& operator=(const TrackingRecorder&) = delete;

  void record(const SensorFrame& frame);
  // Flushes and closes; later frames are ignored.
  void close();

  size_t framesRecorded() const;
  bool failed() const;
  const std::filesystem::path& file() const { return file_; }

 private:
  TrackingRecorder(std::filesystem::path file, std::FILE* out, std::uintmax_t maxBytes);
  bool write(const std::string& bytes);
  // Ends the recording at a whole frame when `bytes` more would pass the reader's limit.
  bool stopBeforeTheLimit(size_t bytes);

  mutable std::mutex mutex_;
  std::filesystem::path file_;
  std::FILE* out_ = nullptr;
  std::string buffer_;
  std::uintmax_t maxBytes_;
  std::uintmax_t written_ = 0;
  size_t frames_ = 0;
  bool failed_ = false;
};

}  // namespace orbek::bt
