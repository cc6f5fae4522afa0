/*
 * Stops the run on a failed check, mutes the log, and gives fuzz bodies one temporary folder per
 * process to write their inputs into.
 */
#include "FuzzSupport.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include <spdlog/sinks/null_sink.h>
#include <unistd.h>

#include "FuzzBody.h"
#include "platform/core/Log.h"

namespace orbek::fuzz {

void fail(const char* what) {
  std::fprintf(stderr, "%s: %s\n", kBodyName, what);
  std::abort();
}

void quietLogUnlessAsked() {
  // The static initialiser runs once per process, however often bodies call this.
  static const bool quiet = [] {
    if (!std::getenv("ORBEK_FUZZ_LOG"))
      log::setSinks({std::make_shared<spdlog::sinks::null_sink_mt>()});
    return true;
  }();
  (void)quiet;
}

namespace {

struct Scratch {
  std::filesystem::path path;
  Scratch() {
    std::string pattern = (std::filesystem::temp_directory_path() / "orbek-fuzz-XXXXXX").string();
    // mkdtemp writes the real name over the X's, so it needs a writable buffer and the path is
    // taken afterwards.
    if (::mkdtemp(pattern.data()) == nullptr)
      fail("cannot make a scratch folder");
    path = pattern;
  }
  ~Scratch() {
    // With an error code, a failed removal is ignored instead of throwing from a destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
};

}  // namespace

const std::filesystem::path& scratchFolder() {
  static const Scratch scratch;
  return scratch.path;
}

void writeFile(const std::filesystem::path& file, std::string_view bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out)
    fail("cannot write a scratch file");
}

}  // namespace orbek::fuzz
