#pragma once

#include <iosfwd>
#include <string>
#include <variant>
#include <vector>

#include "AppOptions.h"

namespace orbek {

// The options of `orbek`. Parsing either gives the options of the run, or the exit code the
// program ends with at once: 0 after --help, 2 after a wrong option (the message is written
// to `err`, the help to `out`).
class CommandLine {
 public:
  static std::variant<AppOptions, int> parse(const std::vector<std::string>& args,
                                             std::ostream& out, std::ostream& err);
  static std::variant<AppOptions, int> parse(int argc, const char* const* argv, std::ostream& out,
                                             std::ostream& err);

  // The desktop controls shown under the options by --help.
  static std::string controlsText();
  // A few short lines of the main controls, for the sign in the game's view.
  static std::string controlsSummary();

  static constexpr int kUsageError = 2;
};

}  // namespace orbek
