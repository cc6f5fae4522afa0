#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace orbek {

// A JSON object kept in a file written with AtomicFile: the stored preferences, the body
// tracker's settings. Each owner checks the values itself.
class StoredObjectFile {
 public:
  // The object stored in `file`, an empty object when there is no such file, or nullopt with
  // what is wrong in `problem` when it cannot be read, is not JSON or is not an object.
  static std::optional<nlohmann::json> read(const std::filesystem::path& file,
                                            std::string& problem);
};

}  // namespace orbek
