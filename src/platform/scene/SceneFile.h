#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace orbek {

// A parsed scene or template file: its JSON and the path messages name it by. Malformed JSON
// is refused as "<path>:<line>:<column>: malformed JSON: <what>". Comments (// and /* */)
// are allowed, as hand-written scene files need them. Files are read only when they are
// regular files within a size cap, and parsing refuses nesting deeper than a cap, so neither a
// device, a huge file nor a file of nested brackets can exhaust memory.
class SceneFile {
 public:
  // Largest scene or template file read: hand-written scenes are a few kilobytes, and this
  // leaves room for generated city blocks.
  static constexpr std::uintmax_t kMaxFileBytes = 4'000'000;
  // Deepest JSON nesting accepted: each of the 64 object levels a build allows takes two
  // (the object and its "children"), and components' fields take a few more.
  static constexpr size_t kMaxNesting = 256;

  SceneFile(std::string path, nlohmann::json root)
      : path_(std::move(path)), root_(std::move(root)) {}

  static std::shared_ptr<const SceneFile> parse(std::string_view text, std::string path,
                                                size_t maxNesting = kMaxNesting);
  // Reads and parses a file; a file that cannot be read (missing, a folder, over the cap) is
  // refused too, with the reason.
  static std::shared_ptr<const SceneFile> read(const std::filesystem::path& file,
                                               std::uintmax_t maxBytes = kMaxFileBytes);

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
