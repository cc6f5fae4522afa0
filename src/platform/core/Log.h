#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <spdlog/common.h>
#include <spdlog/logger.h>

namespace orbek::log {

// The game's log: plain lines at info or error level. Everything goes through the one
// logger so that tests can capture exact lines (see tests/support/LogCapture.h).
std::shared_ptr<spdlog::logger> logger();

// Both write the line as `printable` makes it.
void info(std::string_view line);
void error(std::string_view line);

// `text` safe to show on a terminal: bytes that are not valid UTF-8, control characters and
// DEL (data read from a file or the command line can hold any byte) become \xNN; valid UTF-8
// text, names with accents included, stays as it is.
std::string printable(std::string_view text);

// Replaces the sinks of the game's logger (tests, or a log file for the desktop build).
void setSinks(std::vector<spdlog::sink_ptr> sinks);
// Back to the default: coloured lines on stderr.
void resetSinks();

}  // namespace orbek::log
