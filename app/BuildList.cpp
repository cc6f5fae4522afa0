#include "BuildList.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/scene/ContentDirectory.h"

namespace orbek {

std::optional<BuildList> BuildList::read(const std::filesystem::path& file, std::string& error) {
  std::ifstream in(file);
  if (!in) {
    error = file.string() + ": cannot be read";
    return std::nullopt;
  }
  nlohmann::json root;
  try {
    root = nlohmann::json::parse(in, nullptr, true, true);
  } catch (const nlohmann::json::parse_error& e) {
    error = file.string() + ": malformed JSON: " + e.what();
    return std::nullopt;
  }
  const auto scenes = root.is_object() ? root.find("scenes") : root.end();
  if (!root.is_object() || scenes == root.end() || !scenes->is_array() || scenes->empty()) {
    error = file.string() + ": expected {\"scenes\": [\"Name\", ...]} with at least one scene";
    return std::nullopt;
  }
  BuildList list;
  for (const auto& entry : *scenes) {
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

std::string BuildList::joined() const {
  std::ostringstream text;
  for (size_t i = 0; i < scenes_.size(); ++i)
    text << (i ? ", " : "") << scenes_[i];
  return text.str();
}

}  // namespace orbek
