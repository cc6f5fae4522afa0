#pragma once

#include <filesystem>
#include <string>

namespace orbek {

// Holds the player's data folder for one game process, from start-up to exit, so that two
// games started on one folder never save over each other's records: the second finds it held
// and plays without saving (its changes would otherwise be lost to the first's next save, or
// the first's to its own). An exclusive flock on a lock file in the folder; the system lets go
// of it when the process ends, however it ends, so a crashed game never leaves the folder held.
class DataFolderLock {
 public:
  static constexpr const char* kFileName = "orbek.lock";

  // Creates the folder when it is missing and tries to hold it.
  explicit DataFolderLock(const std::filesystem::path& folder);
  ~DataFolderLock();
  DataFolderLock(const DataFolderLock&) = delete;
  DataFolderLock& operator=(const DataFolderLock&) = delete;

  bool held() const { return fd_ >= 0; }
  // Another process holds the folder (as opposed to a folder that cannot be used at all).
  bool heldElsewhere() const { return heldElsewhere_; }
  // Why the folder is not held, naming it; empty when it is.
  const std::string& problem() const { return problem_; }

 private:
  int fd_ = -1;
  bool heldElsewhere_ = false;
  std::string problem_;
};

}  // namespace orbek
