#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace orbek {

// Whole-file reads and crash-safe writes for small stored files (preferences, config).
class AtomicFile {
 public:
  // Writes to a temporary file beside `path`, flushes it to disk and renames it over `path`,
  // so a crash leaves either the old or the new content, never a mix. Creates missing
  // parent folders. Returns an error text, or nullopt on success.
  static std::optional<std::string> write(const std::filesystem::path& path,
                                          const std::string& content);
  // The whole file, or nullopt when it does not exist or cannot be read.
  static std::optional<std::string> read(const std::filesystem::path& path);
};

}  // namespace orbek
