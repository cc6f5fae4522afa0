/*
 * Escapes each line and hands it to one spdlog logger, built on first use and shared by every
 * function here. The info and error calls pass text through printable, which asks sequenceLength
 * whether a non-ASCII byte opens a valid sequence. Sinks are swapped inside that logger, so
 * pointers already handed out stay valid.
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

constexpr char kHexDigits[] = "0123456789abcdef";
// The last byte of ASCII's control characters, and DEL.
constexpr unsigned char kLastControl = 0x1f;
constexpr unsigned char kDelete = 0x7f;

void appendEscaped(std::string& out, unsigned char byte) {
  out += "\\x";
  out += kHexDigits[byte >> 4];
  out += kHexDigits[byte & 0xf];
}

bool isContinuation(unsigned char byte) {
  return (byte & 0xc0) == 0x80;
}

// The length of the well-formed UTF-8 sequence of more than one byte at `at`, or 0 (overlong
// forms, surrogates and code points past U+10FFFF are not well formed).
size_t sequenceLength(std::string_view text, size_t at) {
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[at + i]); };
  const unsigned char lead = byte(0);
  size_t length = 0;
  unsigned char low = 0x80;
  unsigned char high = 0xbf;
  if (lead >= 0xc2 && lead <= 0xdf) {
    length = 2;
  } else if (lead >= 0xe0 && lead <= 0xef) {
    length = 3;
    // The second byte's range narrows for some leads: E0 80 80 fails because 0x80 is below 0xa0,
    // which shuts out overlong forms, and ED stops at 0x9f to shut out surrogates.
    low = lead == 0xe0 ? 0xa0 : 0x80;
    high = lead == 0xed ? 0x9f : 0xbf;
  } else if (lead >= 0xf0 && lead <= 0xf4) {
    length = 4;
    low = lead == 0xf0 ? 0x90 : 0x80;
    high = lead == 0xf4 ? 0x8f : 0xbf;
  } else {
    return 0;
  }
  // The length test comes first, so a sequence cut off by the end of the text is never read past
  // it.
  if (at + length > text.size() || byte(1) < low || byte(1) > high)
    return 0;
  for (size_t i = 2; i < length; ++i)
    if (!isContinuation(byte(i)))
      return 0;
  return length;
}

}  // namespace

std::string printable(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t at = 0; at < text.size();) {
    const auto byte = static_cast<unsigned char>(text[at]);
    if (byte < 0x80) {
      if (byte <= kLastControl || byte == kDelete)
        appendEscaped(out, byte);
      else
        out += static_cast<char>(byte);
      ++at;
    } else if (const size_t length = sequenceLength(text, at)) {
      out.append(text.substr(at, length));
      at += length;
    } else {
      // Only one byte is consumed, since the next may start a valid sequence.
      appendEscaped(out, byte);
      ++at;
    }
  }
  return out;
}

std::shared_ptr<spdlog::logger> logger() {
  return instance();
}

void info(std::string_view line) {
  // The text goes in as an argument, so braces in it are not read as format fields.
  instance()->info("{}", printable(line));
}

void error(std::string_view line) {
  instance()->error("{}", printable(line));
}

void setSinks(std::vector<spdlog::sink_ptr> sinks) {
  auto& own = instance()->sinks();
  own = std::move(sinks);
}

void resetSinks() {
  auto sink = std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
  // The pattern set in makeDefault reached only the sink held then, so a new sink needs its own.
  sink->set_pattern("[%l] %v");
  instance()->sinks() = {sink};
}

}  // namespace orbek::log
