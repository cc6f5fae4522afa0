#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace orbek {

// Whole-file reads and crash-safe writes for small stored files (preferences, config).
class AtomicFile {
 public:
  // Writes to a temporary file of this save's own beside `path` ("<file>.<pid>.XXXXXX.tmp"),
  // flushes it to disk, renames it over `path` and syncs the folder, so a crash leaves either
  // the old or the new content, never a mix, and concurrent saves (other processes, other
  // threads) each replace the file whole. Creates missing parent folders and first removes
  // the temporary files of `path` whose writer process is gone. Only a regular file (or
  // nothing) is replaced; a symbolic link to a regular file has the file it leads to replaced
  // (in that file's folder) and stays a link; a folder, a pipe, a device, a socket or a link to
  // one or to nothing is left alone and refused. Returns an error text naming the path, or
  // nullopt on success.
  static std::optional<std::string> write(const std::filesystem::path& path,
                                          const std::string& content);
  // Removes "<file>.<pid>.XXXXXX.tmp" files left beside `path` by saves that were killed:
  // only those whose process no longer exists (a live process's save may be in progress).
  static void removeAbandonedTemporaries(const std::filesystem::path& path);
  // The whole file, or nullopt when it does not exist or cannot be read.
  static std::optional<std::string> read(const std::filesystem::path& path);
};

}  // namespace orbek
