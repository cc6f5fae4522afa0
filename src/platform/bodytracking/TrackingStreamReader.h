#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/bodytracking/FieldOfView.h"
#include "platform/bodytracking/SensorFrame.h"

namespace orbek::bt {

// Reads our recorded tracking stream (TrackingStreamFormat, docs/tracking-stream.md).
//
// open() checks the whole stream before anything is played: a bad stream is refused with one
// message saying what is wrong and where, "frame 12: bad user record at byte 3456: a run of
// length 0" (frames counted from 0, bytes from the start of the file), and never crashes,
// whatever the bytes. A stream whose bytes end inside a frame (a recording cut by a crash)
// keeps its whole frames and says so in warning().
class TrackingStreamReader {
 public:
  // The largest file read: a recording of many minutes with every image fits.
  static constexpr std::uintmax_t kMaxFileBytes = std::uintmax_t{1} << 30;

  // Takes the stream's bytes; returns false and sets error() when they are not a valid
  // stream with at least one whole frame.
  bool open(std::string bytes);
  // Reads the file and opens it; a file that cannot be read (missing, not a regular file,
  // larger than kMaxFileBytes) is refused too.
  bool openFile(const std::filesystem::path& file);
  const std::string& error() const { return error_; }
  // Why the stream was cut short after an open that succeeded; empty when it is whole.
  const std::string& warning() const { return warning_; }

  size_t frameCount() const { return frames_.size(); }
  // How wide the recorded sensor saw.
  const FieldOfView& fieldOfView() const { return camera_; }
  // Microseconds, as recorded; never decreasing.
  uint64_t timestamp(size_t index) const { return frames_.at(index).timestamp; }
  // Decodes frame `index` (checked by open) into `frame`, replacing what it held; its
  // timestamps are moved later by `timestampOffset` microseconds.
  void readFrame(size_t index, SensorFrame& frame, uint64_t timestampOffset = 0) const;

 private:
  struct FrameEntry {
    size_t offset;
    uint64_t timestamp;
  };
  // What is wrong with the header; empty when it is sound.
  std::string readHeader();

  std::string bytes_;
  std::vector<FrameEntry> frames_;
  FieldOfView camera_;
  std::string error_;
  std::string warning_;
};

}  // namespace orbek::bt
