#include "platform/core/StoredObjectFile.h"

#include "platform/core/FileRead.h"
#include "platform/core/JsonDuplicateKeys.h"
#include "platform/core/Log.h"

namespace orbek {

std::optional<nlohmann::json> StoredObjectFile::read(const std::filesystem::path& file,
                                                     std::string& problem,
                                                     std::uintmax_t maxBytes) {
  FileReadResult read = FileRead::regular(file, maxBytes);
  if (read.missing)
    return nlohmann::json::object();
  if (!read) {
    problem = read.problem;
    return std::nullopt;
  }
  const std::string& content = *read.content;
  nlohmann::json document;
  try {
    std::vector<JsonDuplicateKeys::Duplicate> duplicates;
    document = JsonDuplicateKeys::parse(content, nullptr, /*ignoreComments=*/false, duplicates);
    // The player's records are kept rather than all dropped for one key written twice (by
    // hand: the game writes each once); the line says which value was taken.
    for (const JsonDuplicateKeys::Duplicate& d : duplicates)
      log::error(file.string() + ":" + std::to_string(d.line) + ":" + std::to_string(d.column) +
                 ": key " + nlohmann::json(d.key).dump() +
                 " given twice in one object; the last value is kept");
  } catch (const nlohmann::json::exception& e) {
    // Not only syntax: a number too large for a double ("1e400") is refused as out of range.
    problem = e.what();
    return std::nullopt;
  }
  if (!document.is_object()) {
    problem = "not a JSON object";
    return std::nullopt;
  }
  return document;
}

std::optional<std::string> StoredObjectFile::content(const nlohmann::json& object,
                                                     std::string& problem,
                                                     std::uintmax_t maxBytes) {
  // Indented for a person who opens the file, as long as the reader still takes it.
  constexpr int kIndent = 2;
  std::string laidOut = object.dump(kIndent) + "\n";
  if (laidOut.size() <= maxBytes)
    return laidOut;
  std::string oneLine = object.dump() + "\n";
  if (oneLine.size() <= maxBytes)
    return oneLine;
  problem = "the values take " + FileRead::describeSize(oneLine.size()) + ", more than the " +
            FileRead::describeSize(maxBytes) + " a stored file may hold";
  return std::nullopt;
}

}  // namespace orbek
