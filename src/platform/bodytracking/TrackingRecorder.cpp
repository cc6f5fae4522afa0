/*
 * Streams encoded frames to disk through one C file handle. The factory opens the file and writes
 * the header before anyone else holds the object; after that each frame is encoded into a reused
 * buffer, measured against the size limit, written and flushed. One mutex guards the handle, the
 * buffer and the counters. A null handle means the recording has ended, while the failure flag
 * stops further frames even though the handle is still open.
 */
#include "platform/bodytracking/TrackingRecorder.h"

#include <cerrno>
#include <cstring>

#include "platform/bodytracking/TrackingStreamWriter.h"
#include "platform/core/FileRead.h"
#include "platform/core/Log.h"

namespace orbek::bt {

std::shared_ptr<TrackingRecorder> TrackingRecorder::create(const std::filesystem::path& file,
                                                           const FieldOfView& camera,
                                                           std::string& error,
                                                           std::uintmax_t maxBytes) {
  std::FILE* out = std::fopen(file.c_str(), "wb");
  if (!out) {
    error = "cannot write " + file.string() + ": " + std::strerror(errno);
    return nullptr;
  }
  // The constructor is private, so make_shared could not call it. From here the recorder owns the
  // handle, and the early return below closes it through the destructor.
  std::shared_ptr<TrackingRecorder> recorder(new TrackingRecorder(file, out, maxBytes));
  std::string header;
  TrackingStreamWriter::appendHeader(camera, header);
  // Goes through write() so that the header's bytes count towards maxBytes_ too.
  if (!recorder->write(header)) {
    error = "cannot write " + file.string() + ": " + std::strerror(errno);
    return nullptr;
  }
  return recorder;
}

TrackingRecorder::TrackingRecorder(std::filesystem::path file, std::FILE* out,
                                   std::uintmax_t maxBytes)
    : file_(std::move(file)), out_(out), maxBytes_(maxBytes) {}

TrackingRecorder::~TrackingRecorder() {
  close();
}

bool TrackingRecorder::write(const std::string& bytes) {
  if (std::fwrite(bytes.data(), 1, bytes.size(), out_) != bytes.size() || std::fflush(out_) != 0)
    return false;
  written_ += bytes.size();
  return true;
}

// Called with the lock held.
bool TrackingRecorder::stopBeforeTheLimit(size_t bytes) {
  // The limit is inclusive: with 80 of 100 bytes written, a frame of 20 still goes in and one of
  // 21 ends the recording.
  if (written_ + bytes <= maxBytes_)
    return false;
  const std::string frames = std::to_string(frames_);
  log::error("Recording of the tracking stream to " + file_.string() + " stopped after " + frames +
             (frames_ == 1 ? " frame" : " frames") + " (" + FileRead::describeSize(written_) +
             "): a longer recording could not be replayed (" + FileRead::describeSize(maxBytes_) +
             " at most)");
  if (std::fclose(out_) != 0) {
    failed_ = true;
    log::error("Recording of the tracking stream to " + file_.string() +
               " did not close cleanly: " + std::strerror(errno));
  }
  // Makes later record() and close() calls return early, so the handle is not closed twice.
  out_ = nullptr;
  return true;
}

void TrackingRecorder::record(const SensorFrame& frame) {
  std::lock_guard lock(mutex_);
  if (!out_ || failed_)
    return;
  buffer_.clear();
  TrackingStreamWriter::appendFrame(frame, buffer_);
  if (stopBeforeTheLimit(buffer_.size()))
    return;
  if (!write(buffer_)) {
    failed_ = true;
    log::error("Recording of the tracking stream to " + file_.string() +
               " stopped: " + std::strerror(errno));
    return;
  }
  // Counted after the write succeeded, so a frame that failed halfway is not included.
  ++frames_;
}

void TrackingRecorder::close() {
  std::lock_guard lock(mutex_);
  if (!out_)
    return;
  // The handle is closed even after a failed write; failed_ only keeps a second error line out of
  // the log.
  if (std::fclose(out_) != 0 && !failed_) {
    failed_ = true;
    log::error("Recording of the tracking stream to " + file_.string() +
               " did not close cleanly: " + std::strerror(errno));
  }
  out_ = nullptr;
}

size_t TrackingRecorder::framesRecorded() const {
  std::lock_guard lock(mutex_);
  return frames_;
}

bool TrackingRecorder::failed() const {
  std::lock_guard lock(mutex_);
  return failed_;
}

}  // namespace orbek::bt
