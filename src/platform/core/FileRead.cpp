#include "platform/core/FileRead.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>

namespace orbek {

namespace {
// A file still being written may grow while it is read; this much more is taken in one go.
constexpr std::uintmax_t kGrowthAllowance = 64 * 1024;

FileReadResult refused(std::string problem, bool missing = false) {
  FileReadResult result;
  result.missing = missing;
  result.problem = std::move(problem);
  return result;
}
}  // namespace

std::string FileRead::describeSize(std::uintmax_t bytes) {
  constexpr std::uintmax_t kKilo = 1000;
  char text[64];
  if (bytes < kKilo)
    std::snprintf(text, sizeof text, "%ju bytes", bytes);
  else if (bytes < kKilo * kKilo)
    std::snprintf(text, sizeof text, "%.1f KB", static_cast<double>(bytes) / kKilo);
  else
    std::snprintf(text, sizeof text, "%.1f MB", static_cast<double>(bytes) / (kKilo * kKilo));
  return text;
}

FileReadResult FileRead::regular(const std::filesystem::path& file, std::uintmax_t maxBytes) {
  const std::string name = file.string();
  std::error_code ec;
  const auto status = std::filesystem::status(file, ec);
  if (ec || !std::filesystem::exists(status)) {
    // A file where a folder of the path should be means there is no such file either.
    if (ec && ec != std::errc::no_such_file_or_directory && ec != std::errc::not_a_directory)
      return refused(name + ": cannot be read: " + ec.message());
    return refused(name + ": no such file", true);
  }
  if (std::filesystem::is_directory(status))
    return refused(name + ": is a folder, not a file");
  if (!std::filesystem::is_regular_file(status))
    return refused(name + ": is not a regular file");
  const std::uintmax_t size = std::filesystem::file_size(file, ec);
  if (ec)
    return refused(name + ": cannot be read: " + ec.message());
  if (size > maxBytes)
    return refused(name + ": is " + describeSize(size) + ", larger than the limit of " +
                   describeSize(maxBytes));

  std::ifstream in(file, std::ios::binary);
  if (!in)
    return refused(name + ": cannot be read: " + std::strerror(errno));
  // The file may have grown since its size was taken: read at most one byte past the cap.
  const std::uintmax_t room = std::min(maxBytes, size + kGrowthAllowance) + 1;
  std::string content(static_cast<size_t>(room), '\0');
  in.read(content.data(), static_cast<std::streamsize>(content.size()));
  if (in.bad())
    return refused(name + ": cannot be read");
  content.resize(static_cast<size_t>(in.gcount()));
  if (content.size() > maxBytes)
    return refused(name + ": grew past the limit of " + describeSize(maxBytes) +
                   " while it was read");
  FileReadResult result;
  result.content = std::move(content);
  return result;
}

}  // namespace orbek
