#pragma once

#include <stdexcept>
#include <string>

namespace orbek::bt {

// A failure of the tracking runtime: Tracker::Init, Run, Update or a module's Create() could
// not do what was asked. The text says which call failed and why.
class TrackerException : public std::runtime_error {
 public:
  explicit TrackerException(const std::string& what) : std::runtime_error(what) {}
};

}  // namespace orbek::bt
