#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace orbek {

// A parsed scene or template file: its JSON and the path messages name it by. Malformed JSON
// is refused as "<path>:<line>:<column>: malformed JSON: <what>". Comments (// and /* */)
// are allowed, as hand-written scene files need them.
class SceneFile {
 public:
  SceneFile(std::string path, nlohmann::json root)
      : path_(std::move(path)), root_(std::move(root)) {}

  static std::shared_ptr<const SceneFile> parse(std::string_view text, std::string path);
  // Reads and parses a file; a file that cannot be read is refused too.
  static std::shared_ptr<const SceneFile> read(const std::filesystem::path& file);

  const std::string& path() const { return path_; }
  const nlohmann::json& root() const { return root_; }

  struct Position {
    size_t line;    // from 1
    size_t column;  // from 1, in bytes
  };
  // The line and column of the byte the parser stopped at (nlohmann counts bytes read, so
  // the offending byte is number `bytesRead`, counted from 1).
  static Position positionOf(std::string_view text, size_t bytesRead);

 private:
  std::string path_;
  nlohmann::json root_;
};

}  // namespace orbek
