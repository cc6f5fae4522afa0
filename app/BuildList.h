#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace orbek {

// The scenes of the build, in order, as content/build.json lists them:
//   {"scenes": ["Sandbox", ...]}
// The first is the scene a run starts with unless --scene names another.
class BuildList {
 public:
  // Largest build list read: a list of scene names is a few hundred bytes.
  static constexpr std::uintmax_t kMaxFileBytes = 64'000;

  // The list, or nothing with `error` saying what is wrong with the file.
  static std::optional<BuildList> read(const std::filesystem::path& file, std::string& error);

  const std::vector<std::string>& scenes() const { return scenes_; }
  bool contains(const std::string& scene) const;
  // The names joined by ", " for messages.
  std::string joined() const;

 private:
  std::vector<std::string> scenes_;
};

}  // namespace orbek
