/*
 * Creates the folder if needed, opens the lock file in it and tries a non-blocking exclusive
 * flock. Each failing step fills problem_ and returns with fd_ still -1, so held() is true only
 * after every step succeeded.
 */
#include "platform/app/DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace orbek {

DataFolderLock::DataFolderLock(const std::filesystem::path& folder) {
  std::error_code ec;
  const auto status = std::filesystem::status(folder, ec);
  if (std::filesystem::exists(status) && !std::filesystem::is_directory(status)) {
    problem_ = "the data folder " + folder.string() + " is a file, not a folder";
    return;
  }
  std::filesystem::create_directories(folder, ec);
  if (ec) {
    problem_ = "cannot create the data folder " + folder.string() + ": " + ec.message();
    return;
  }
  // O_CLOEXEC below keeps programs the game starts from inheriting the descriptor, which could
  // hold the lock after the game ends.
  const std::filesystem::path file = folder / kFileName;
  // O_NOFOLLOW: a link planted in the folder cannot make the game create or hold another file.
  const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
  if (fd < 0) {
    problem_ = "cannot use the data folder " + folder.string() + ": " + file.string() + ": " +
               std::strerror(errno);
    return;
  }
  int locked = 0;
  do {
    locked = ::flock(fd, LOCK_EX | LOCK_NB);
  } while (locked != 0 && errno == EINTR);
  if (locked != 0) {
    // Saved first, since close() may overwrite errno.
    const int why = errno;
    ::close(fd);
    heldElsewhere_ = why == EWOULDBLOCK;
    problem_ = heldElsewhere_
                   ? "another game is using the data folder " + folder.string()
                   : "cannot hold the data folder " + folder.string() + ": " + std::strerror(why);
    return;
  }
  fd_ = fd;
}

DataFolderLock::~DataFolderLock() {
  // Closing the descriptor releases the lock; the file itself stays in the folder.
  if (fd_ >= 0)
    ::close(fd_);
}

}  // namespace orbek
