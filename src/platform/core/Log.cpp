/*
 * Passes lines to one logger, created on first use, that starts with stderr output at info level.
 * Changing the sinks keeps the same logger object, so pointers already handed out follow the
 * change.
 */
#include "platform/core/Log.h"

#include <mutex>

#include <spdlog/sinks/stdout_color_sinks.h>

namespace orbek::log {
namespace {

std::shared_ptr<spdlog::logger> makeDefault() {
  auto sink = std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
  auto made = std::make_shared<spdlog::logger>("orbek", sink);
  made->set_pattern("[%l] %v");
  made->set_level(spdlog::level::info);
  return made;
}

std::shared_ptr<spdlog::logger>& instance() {
  static std::shared_ptr<spdlog::logger> theLogger = makeDefault();
  return theLogger;
}

}  // namespace

std::shared_ptr<spdlog::logger> logger() {
  return instance();
}

// The line is an argument, not the format string, so braces in it print unchanged.
void info(std::string_view line) {
  instance()->info("{}", line);
}

void error(std::string_view line) {
  instance()->error("{}", line);
}

void setSinks(std::vector<spdlog::sink_ptr> sinks) {
  auto& own = instance()->sinks();
  own = std::move(sinks);
}

void resetSinks() {
  auto sink = std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
  // The pattern set in makeDefault reached only the sink of that time; a new one needs its own.
  sink->set_pattern("[%l] %v");
  instance()->sinks() = {sink};
}

}  // namespace orbek::log
