#include "platform/core/AtomicFile.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <fstream>
#include <sstream>

namespace orbek {
namespace {

// Mode of a stored file: the owner writes, everyone may read (as the files had before).
constexpr mode_t kStoredFileMode = 0644;
// Random part of a temporary name (mkstemps fills it in).
constexpr const char* kUniquePart = "XXXXXX";
constexpr const char* kTempSuffix = ".tmp";

// Temporary names are "<file>.<pid>.XXXXXX.tmp" beside the file: the pid tells a save in
// progress in a live process from one a killed process left behind.
std::string tempPrefix(const std::filesystem::path& path) {
  return path.filename().string() + ".";
}

// The writer's pid in a temporary name "<file>.<pid>.XXXXXX.tmp", or 0 when the name is not one.
pid_t writerOf(const std::string& name, const std::string& prefix) {
  const std::string suffix = kTempSuffix;
  if (!name.starts_with(prefix) || !name.ends_with(suffix))
    return 0;
  const std::string_view middle(name.data() + prefix.size(),
                                name.size() - prefix.size() - suffix.size());
  const size_t dot = middle.find('.');
  if (dot == std::string_view::npos || middle.size() - dot - 1 != std::strlen(kUniquePart))
    return 0;
  pid_t pid = 0;
  const auto [end, error] = std::from_chars(middle.data(), middle.data() + dot, pid);
  if (error != std::errc() || end != middle.data() + dot || pid <= 0)
    return 0;
  return pid;
}

bool processExists(pid_t pid) {
  // EPERM: it exists but belongs to someone else.
  return ::kill(pid, 0) == 0 || errno == EPERM;
}

std::string writeAll(int fd, const std::string& content) {
  size_t written = 0;
  while (written < content.size()) {
    const ssize_t n = ::write(fd, content.data() + written, content.size() - written);
    if (n < 0) {
      if (errno == EINTR)
        continue;
      return std::strerror(errno);
    }
    written += static_cast<size_t>(n);
  }
  return {};
}

// Makes a rename in `folder` survive a power cut. File systems that cannot sync a folder
// (EINVAL) keep their own ordering; nothing more can be done there.
std::string syncFolder(const std::filesystem::path& folder) {
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0)
    return std::strerror(errno);
  const int synced = ::fsync(fd);
  const int syncErrno = errno;
  ::close(fd);
  if (synced != 0 && syncErrno != EINVAL)
    return std::strerror(syncErrno);
  return {};
}

// What sits at a path that is not a regular file, as a message names it.
const char* kindOf(mode_t mode) {
  if (S_ISDIR(mode))
    return "a folder";
  if (S_ISFIFO(mode))
    return "a named pipe (FIFO)";
  if (S_ISCHR(mode) || S_ISBLK(mode))
    return "a device";
  if (S_ISSOCK(mode))
    return "a socket";
  return "an unknown kind of file";
}

// The file a save of `path` replaces: `path` itself when nothing or a regular file is there,
// the regular file a symbolic link leads to (the link stays and shows the new content), or
// nullopt with `problem` set when anything else is there. A rename over a pipe, a device or a
// folder's link would replace that thing itself with a regular file.
std::optional<std::filesystem::path> fileReplacedBy(const std::filesystem::path& path,
                                                    std::string& problem) {
  struct stat seen {};
  if (::lstat(path.c_str(), &seen) != 0) {
    if (errno == ENOENT)
      return path;
    problem = "cannot write " + path.string() + ": " + std::strerror(errno);
    return std::nullopt;
  }
  if (S_ISREG(seen.st_mode))
    return path;
  if (!S_ISLNK(seen.st_mode)) {
    problem = "will not write " + path.string() + ": it is " + kindOf(seen.st_mode) +
              ", not a regular file";
    return std::nullopt;
  }
  std::error_code ec;
  const std::filesystem::path target = std::filesystem::canonical(path, ec);
  if (ec) {
    problem = "will not write " + path.string() + ": it is a symbolic link to nothing that can " +
              "be written (" + ec.message() + ")";
    return std::nullopt;
  }
  if (::stat(target.c_str(), &seen) != 0 || !S_ISREG(seen.st_mode)) {
    problem = "will not write " + path.string() + ": it is a symbolic link to " + target.string() +
              ", which is " + kindOf(seen.st_mode) + ", not a regular file";
    return std::nullopt;
  }
  return target;
}

}  // namespace

void AtomicFile::removeAbandonedTemporaries(const std::filesystem::path& path) {
  const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";
  const std::string prefix = tempPrefix(path);
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    const pid_t writer = writerOf(entry.path().filename().string(), prefix);
    if (writer != 0 && writer != ::getpid() && !processExists(writer))
      std::filesystem::remove(entry.path(), ec);
  }
}

std::optional<std::string> AtomicFile::write(const std::filesystem::path& named,
                                             const std::string& content) {
  std::string problem;
  const std::optional<std::filesystem::path> replaced = fileReplacedBy(named, problem);
  if (!replaced)
    return problem;
  const std::filesystem::path& path = *replaced;
  std::error_code ec;
  if (path.has_parent_path())
    std::filesystem::create_directories(path.parent_path(), ec);
  if (ec)
    return "cannot create folder " + path.parent_path().string() + ": " + ec.message();
  removeAbandonedTemporaries(path);

  // Each save has a temporary file of its own, so saves of two processes (or threads) never
  // write into one another's.
  std::string temp =
      path.string() + "." + std::to_string(::getpid()) + "." + kUniquePart + kTempSuffix;
  const int fd = ::mkostemps(temp.data(), static_cast<int>(std::strlen(kTempSuffix)), O_CLOEXEC);
  if (fd < 0)
    return "cannot write " + temp + ": " + std::strerror(errno);
  std::string why =
      ::fchmod(fd, kStoredFileMode) == 0 ? writeAll(fd, content) : std::strerror(errno);
  if (!why.empty()) {
    ::close(fd);
    ::unlink(temp.c_str());
    return "cannot write " + temp + ": " + why;
  }
  // The descriptor is closed whatever fsync says; the first failure is the one reported.
  const int synced = ::fsync(fd);
  const int syncErrno = errno;
  const int closed = ::close(fd);
  if (synced != 0 || closed != 0) {
    std::string why = std::strerror(synced != 0 ? syncErrno : errno);
    ::unlink(temp.c_str());
    return "cannot flush " + temp + ": " + why;
  }
  if (::rename(temp.c_str(), path.c_str()) != 0) {
    std::string why = std::strerror(errno);
    ::unlink(temp.c_str());
    return "cannot replace " + path.string() + ": " + why;
  }
  if (std::string why = syncFolder(path.parent_path()); !why.empty())
    return "saved " + path.string() + " but cannot make it durable: " + why;
  return std::nullopt;
}

std::optional<std::string> AtomicFile::read(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in)
    return std::nullopt;
  std::ostringstream all;
  all << in.rdbuf();
  if (in.bad())
    return std::nullopt;
  return all.str();
}

}  // namespace orbek
