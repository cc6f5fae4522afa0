/*
 * Keeps the stored integers in a map that is filled from the data folder's file, or from an
 * in-memory copy when there is no folder. Every read, change and save first goes through
 * ensureLoaded(), which loads on first use and after a folder change. Changes touch only the map
 * until save() writes it out whole. Application supplies the folder and says whether it may be
 * written.
 */
#include "platform/app/Preferences.h"

#include <cstdint>
#include <limits>
#include <map>
#include <optional>

#include <nlohmann/json.hpp>

#include "platform/app/Application.h"
#include "platform/core/AtomicFile.h"
#include "platform/core/Log.h"
#include "platform/core/StoredObjectFile.h"

namespace orbek {
namespace {

using Values = std::map<std::string, int>;

// `values` is the working copy with unsaved changes; `savedInMemory` changes only when save() runs
// without a folder, which is what lets load() drop unsaved changes there too.
struct State {
  bool loaded = false;
  // The data folder the values were read from; a different folder means a reload.
  std::filesystem::path loadedFolder;
  Values values;
  // The store itself when there is no data folder.
  Values savedInMemory;
};

State& state() {
  static State theState;
  return theState;
}

void ensureLoaded() {
  const State& current = state();
  // Compares the folder's text as written, so "a//b" and "a/b" count as different and cause a
  // reload, which drops unsaved changes.
  if (!current.loaded || current.loadedFolder.native() != Application::dataFolder().native())
    Preferences::load();
}

std::optional<int> asInt32(const nlohmann::json& value) {
  // Tested first because the library also counts unsigned numbers as integers, and one above the
  // int64_t range would be changed by the signed read below. Here 2147483647 is accepted and
  // 2147483648 refused.
  if (value.is_number_unsigned()) {
    auto number = value.get<uint64_t>();
    if (number > static_cast<uint64_t>(std::numeric_limits<int>::max()))
      return std::nullopt;
    return static_cast<int>(number);
  }
  if (value.is_number_integer()) {
    auto number = value.get<int64_t>();
    if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max())
      return std::nullopt;
    return static_cast<int>(number);
  }
  // Reached by fractions, booleans, strings and nested values; even 1.0 is refused, as it is held
  // as a floating-point number.
  return std::nullopt;
}

// The stored values of `document`, or what is wrong with them in `problem`.
std::optional<Values> valuesOf(const nlohmann::json& document, std::string& problem) {
  Values values;
  for (const auto& [key, value] : document.items()) {
    auto number = asInt32(value);
    if (!number) {
      // dump() quotes and escapes the key, so a line break in it cannot split the log line.
      problem = "the value of " + nlohmann::json(key).dump() + " is not a 32-bit integer";
      // One bad value rejects the whole document; the good entries before it are not kept.
      return std::nullopt;
    }
    values[key] = *number;
  }
  return values;
}

// Either step can fail, and both report through `problem`, so a single log line covers them.
Values readFile(const std::filesystem::path& file) {
  std::string problem;
  if (auto document = StoredObjectFile::read(file, problem)) {
    if (auto values = valuesOf(*document, problem))
      return *values;
  }
  log::error("Stored preferences " + file.string() + " are unusable (" + problem +
             "); using defaults");
  return {};
}

bool isValidUtf8(const std::string& text) {
  // With its default settings dump() throws type_error on malformed UTF-8, so the library that
  // holds the keys also judges them.
  try {
    (void)nlohmann::json(text).dump();
    return true;
  } catch (const nlohmann::json::type_error&) {
    return false;
  }
}

}  // namespace

void Preferences::resetClassState() {
  state() = State{};
}

std::filesystem::path Preferences::filePath() {
  const auto& folder = Application::dataFolder();
  return folder.empty() ? std::filesystem::path() : folder / kFileName;
}

void Preferences::load() {
  State& current = state();
  current.loadedFolder = Application::dataFolder();
  current.values = current.loadedFolder.empty() ? current.savedInMemory : readFile(filePath());
  // Set even when the file was unusable, so the error is logged once per load and not at every
  // access.
  current.loaded = true;
}

bool Preferences::hasKey(const std::string& key) {
  ensureLoaded();
  return state().values.count(key) > 0;
}

int Preferences::getInt(const std::string& key, int defaultValue) {
  ensureLoaded();
  auto found = state().values.find(key);
  return found == state().values.end() ? defaultValue : found->second;
}

void Preferences::setInt(const std::string& key, int value) {
  // Loading has to come first: a load triggered later would replace the map and lose the value
  // just set.
  ensureLoaded();
  if (!isValidUtf8(key)) {
    log::error("Preference key is not valid UTF-8 text; value not stored");
    return;
  }
  state().values[key] = value;
}

void Preferences::deleteKey(const std::string& key) {
  // Without loading first, the next access would read the key back from the store. The deletion
  // reaches the store only with save().
  ensureLoaded();
  state().values.erase(key);
}

void Preferences::deleteAll() {
  ensureLoaded();
  state().values.clear();
}

bool Preferences::save() {
  // If the folder has changed since the last access, this reloads, so values of the old folder are
  // never written into the new one.
  ensureLoaded();
  State& current = state();
  if (current.loadedFolder.empty()) {
    current.savedInMemory = current.values;
    return true;
  }
  if (!Application::dataFolderWritable())
    return true;  // another game holds the folder; the start-up said this one does not save
  std::string problem;
  // The full text is produced before the file is touched, so a failure here leaves the stored file
  // alone.
  const std::optional<std::string> content =
      StoredObjectFile::content(nlohmann::json(current.values), problem);
  if (!content) {
    log::error("Cannot save stored preferences " + filePath().string() + ": " + problem +
               "; the file keeps what it had");
    return false;
  }
  // A returned value is the failure's text; an empty result means the write succeeded.
  if (auto failure = AtomicFile::write(filePath(), *content)) {
    log::error("Cannot save stored preferences: " + *failure);
    return false;
  }
  return true;
}

}  // namespace orbek
