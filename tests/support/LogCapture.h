#pragma once

#include <memory>
#include <string>
#include <vector>

namespace orbek::testing {

// Captures the game's log lines for the lifetime of the object, as "info: text" or
// "error: text", and restores the default sinks afterwards.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<std::string> lines() const;
  bool contains(const std::string& line) const;
  size_t count(const std::string& line) const;
  void clear();

 private:
  struct Sink;
  std::shared_ptr<Sink> sink_;
};

}  // namespace orbek::testing
