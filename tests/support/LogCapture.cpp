/*
 * Collects log lines by swapping the log's sinks for one that keeps each message as prefixed text.
 * Queries work on a copy taken under a lock, so logging may go on while a test searches.
 */
#include "LogCapture.h"

#include <algorithm>
#include <mutex>

#include <spdlog/sinks/base_sink.h>

#include "platform/core/Log.h"

namespace orbek::testing {

struct LogCapture::Sink : spdlog::sinks::base_sink<std::mutex> {
  std::vector<std::string> captured;
  // Guards captured on both sides: the base sink's own mutex covers only the writing side, and the
  // readers in LogCapture do not take it.
  mutable std::mutex read;

 protected:
  void sink_it_(const spdlog::details::log_msg& msg) override {
    // Levels other than err, warnings included, are labelled "info".
    std::string level = msg.level == spdlog::level::err ? "error" : "info";
    std::lock_guard lock(read);
    captured.push_back(level + ": " + std::string(msg.payload.begin(), msg.payload.end()));
  }
  void flush_() override {}
};

LogCapture::LogCapture() : sink_(std::make_shared<Sink>()) {
  log::setSinks({sink_});
}

LogCapture::~LogCapture() {
  log::resetSinks();
}

std::vector<std::string> LogCapture::lines() const {
  std::lock_guard lock(sink_->read);
  return sink_->captured;
}

bool LogCapture::contains(const std::string& line) const {
  return count(line) > 0;
}

size_t LogCapture::count(const std::string& line) const {
  auto all = lines();
  return static_cast<size_t>(std::count(all.begin(), all.end(), line));
}

void LogCapture::clear() {
  std::lock_guard lock(sink_->read);
  sink_->captured.clear();
}

}  // namespace orbek::testing
