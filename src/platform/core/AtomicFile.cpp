#include "platform/core/AtomicFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

namespace orbek {

std::optional<std::string> AtomicFile::write(const std::filesystem::path& path,
                                             const std::string& content) {
  std::error_code ec;
  if (path.has_parent_path())
    std::filesystem::create_directories(path.parent_path(), ec);
  if (ec)
    return "cannot create folder " + path.parent_path().string() + ": " + ec.message();

  const std::string temp = path.string() + ".tmp";
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0)
    return "cannot write " + temp + ": " + std::strerror(errno);
  size_t written = 0;
  while (written < content.size()) {
    ssize_t n = ::write(fd, content.data() + written, content.size() - written);
    if (n < 0) {
      if (errno == EINTR)
        continue;
      std::string why = std::strerror(errno);
      ::close(fd);
      ::unlink(temp.c_str());
      return "cannot write " + temp + ": " + why;
    }
    written += static_cast<size_t>(n);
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
