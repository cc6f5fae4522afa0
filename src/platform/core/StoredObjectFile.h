#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace orbek {

// A JSON object kept in a file written with AtomicFile: the stored preferences, the body
// tracker's settings. Each owner checks the values itself.
class StoredObjectFile {
 public:
  // Largest stored object read: preferences and tracker settings are a few kilobytes.
  static constexpr std::uintmax_t kMaxFileBytes = 1'000'000;

  // The object stored in `file`, an empty object when there is no such file, or nullopt with
  // what is wrong in `problem` when it cannot be read (not a regular file, over `maxBytes`),
  // is not JSON or is not an object.
  static std::optional<nlohmann::json> read(const std::filesystem::path& file, std::string& problem,
                                            std::uintmax_t maxBytes = kMaxFileBytes);
  // What a save of `object` writes, always something read() accepts: laid out one value a line
  // when that fits in `maxBytes`, else on one line; nullopt with `problem` set when even that
  // is larger (a save that the next start-up would refuse would lose every value).
  static std::optional<std::string> content(const nlohmann::json& object, std::string& problem,
                                            std::uintmax_t maxBytes = kMaxFileBytes);
};

}  // namespace orbek
