/*
 * Turns a JSON file of scene names into a list that keeps the file's order and any duplicates, and
 * answers exact, case-sensitive lookups on it. Reading is all or nothing: the first problem found
 * goes into the caller's error text and no list comes back.
 */
#include "BuildList.h"

#include <algorithm>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/core/FileRead.h"
#include "platform/scene/ContentDirectory.h"
#include "platform/scene/SceneFile.h"
#include "platform/scene/SceneManager.h"

namespace orbek {

std::optional<BuildList> BuildList::read(const std::filesystem::path& file, std::string& error) {
  FileReadResult read = FileRead::regular(file, kMaxFileBytes);
  if (!read) {
    error = read.problem;
    return std::nullopt;
  }
  nlohmann::json root;
  try {
    root = SceneFile::parse(*read.content, file.string())->root();
  } catch (const SceneLoadError& e) {
    error = e.what();
    return std::nullopt;
  }
  // A root that is not an object gets the end iterator, and the test below checks for both before
  // it dereferences.
  const auto scenes = root.is_object() ? root.find("scenes") : root.end();
  if (!root.is_object() || scenes == root.end() || !scenes->is_array() || scenes->empty()) {
    error = file.string() + ": expected {\"scenes\": [\"Name\", ...]} with at least one scene";
    return std::nullopt;
  }
  BuildList list;
  for (const auto& entry : *scenes) {
    // The type test comes first because get<std::string>() throws on a number or null.
    if (!entry.is_string() || !ContentDirectory::isPlainName(entry.get<std::string>())) {
      error = file.string() + ": scene names are plain names, not " + entry.dump();
      return std::nullopt;
    }
    list.scenes_.push_back(entry.get<std::string>());
  }
  return list;
}

bool BuildList::contains(const std::string& scene) const {
  return std::find(scenes_.begin(), scenes_.end(), scene) != scenes_.end();
}

// Two scenes A and B give "A, B"; an empty list gives an empty string.
std::string BuildList::joined() const {
  std::ostringstream text;
  for (size_t i = 0; i < scenes_.size(); ++i)
    text << (i ? ", " : "") << scenes_[i];
  return text.str();
}

}  // namespace orbek
