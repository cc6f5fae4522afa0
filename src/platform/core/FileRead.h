#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace orbek {

// What reading a whole file gave: its content, or why there is none.
struct FileReadResult {
  std::optional<std::string> content;
  bool missing = false;  // there is no such file (callers often treat that as "use defaults")
  std::string problem;   // why there is no content, naming the file; empty on success
  explicit operator bool() const { return content.has_value(); }
};

// Whole-file reads of the files the game is handed (scene data, stored preferences, the
// tracker's settings, recorded streams). Only regular files are read (a folder, a device such
// as /dev/zero or a pipe is refused) and only up to a size cap, so a wrong or hostile path can
// neither hang the game nor exhaust its memory.
class FileRead {
 public:
  static FileReadResult regular(const std::filesystem::path& file, std::uintmax_t maxBytes);
  // "12.5 MB", "640 KB", "900 bytes": sizes as messages show them.
  static std::string describeSize(std::uintmax_t bytes);
};

}  // namespace orbek
