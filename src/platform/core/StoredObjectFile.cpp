#include "platform/core/StoredObjectFile.h"

#include "platform/core/AtomicFile.h"

namespace orbek {

std::optional<nlohmann::json> StoredObjectFile::read(const std::filesystem::path& file,
                                                     std::string& problem) {
  std::error_code ec;
  if (!std::filesystem::exists(file, ec))
    return nlohmann::json::object();
  const auto content = AtomicFile::read(file);
  if (!content) {
    problem = "cannot be read";
    return std::nullopt;
  }
  nlohmann::json document;
  try {
    document = nlohmann::json::parse(*content);
  } catch (const nlohmann::json::parse_error& e) {
    problem = e.what();
    return std::nullopt;
  }
  if (!document.is_object()) {
    problem = "not a JSON object";
    return std::nullopt;
  }
  return document;
}

}  // namespace orbek
