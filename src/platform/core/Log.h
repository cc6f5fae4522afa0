#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include <spdlog/common.h>
#include <spdlog/logger.h>

namespace orbek::log {

// The game's log: plain lines at info or error level. Everything goes through the one
// logger so that tests can capture exact lines (see tests/support/LogCapture.h).
std::shared_ptr<spdlog::logger> logger();

void info(std::string_view line);
void error(std::string_view line);

// Replaces the sinks of the game's logger (tests, or a log file for the desktop build).
void setSinks(std::vector<spdlog::sink_ptr> sinks);
// Back to the default: coloured lines on stderr.
void resetSinks();

}  // namespace orbek::log
