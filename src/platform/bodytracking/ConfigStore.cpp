#include "platform/bodytracking/ConfigStore.h"

#include <map>
#include <mutex>
#include <optional>

#include <nlohmann/json.hpp>

#include "platform/app/Application.h"
#include "platform/core/AtomicFile.h"
#include "platform/core/FileRead.h"
#include "platform/core/Log.h"
#include "platform/core/StoredObjectFile.h"

namespace orbek::bt {
namespace {

using Values = std::map<std::string, std::string>;

struct State {
  std::mutex mutex;
  bool loaded = false;
  std::filesystem::path loadedFolder;
  Values values;
};

State& state() {
  static State theState;
  return theState;
}

// The stored values of `document`, or what is wrong with them in `problem`.
std::optional<Values> valuesOf(const nlohmann::json& document, std::string& problem) {
  Values values;
  for (const auto& [key, value] : document.items()) {
    if (!value.is_string()) {
      problem = "the value of " + nlohmann::json(key).dump() + " is not text";
      return std::nullopt;
    }
    values[key] = value.get<std::string>();
  }
  return values;
}

// The stored object of `file`: empty when there is none, nullopt with `problem` set when it
// cannot be used. Read only when it is a regular file within the cap.
std::optional<nlohmann::json> readDocument(const std::filesystem::path& file,
                                           std::string& problem) {
  FileReadResult read = FileRead::regular(file, ConfigStore::kMaxFileBytes);
  if (read.missing)
    return nlohmann::json::object();
  if (!read) {
    problem = read.problem;
    return std::nullopt;
  }
  // The last argument turns parse exceptions off, so malformed text comes back as a discarded
  // value and has to be tested for.
  nlohmann::json document = nlohmann::json::parse(*read.content, nullptr, false);
  if (document.is_discarded()) {
    problem = "not JSON";
    return std::nullopt;
  }
  if (!document.is_object()) {
    problem = "not a JSON object";
    return std::nullopt;
  }
  return document;
}

Values readFile(const std::filesystem::path& file) {
  std::string problem;
  if (auto document = readDocument(file, problem)) {
    if (auto values = valuesOf(*document, problem))
      return *values;
  }
  log::error("Tracking configuration " + file.string() + " is unusable (" + problem +
             "); starting with an empty configuration");
  return {};
}

std::filesystem::path fileIn(const std::filesystem::path& folder) {
  return folder.empty() ? std::filesystem::path() : folder / ConfigStore::kFileName;
}

// Called with the state's lock held.
void ensureLoaded(State& s) {
  const auto& folder = Application::dataFolder();
  // An empty folder also counts as loaded, so values held only in memory survive from call to
  // call. Moving to another folder replaces them with that folder's file.
  if (s.loaded && s.loadedFolder.native() == folder.native())
    return;
  s.loadedFolder = folder;
  s.values = folder.empty() ? Values{} : readFile(fileIn(folder));
  s.loaded = true;
}

// Serialising is the test: dump throws type_error for a string that is not valid UTF-8.
bool isValidUtf8(const std::string& text) {
  try {
    (void)nlohmann::json(text).dump();
    return true;
  } catch (const nlohmann::json::type_error&) {
    return false;
  }
}

}  // namespace

void ConfigStore::resetClassState() {
  State& s = state();
  std::lock_guard lock(s.mutex);
  s.loaded = false;
  s.loadedFolder.clear();
  s.values.clear();
}

std::string ConfigStore::get(const std::string& key) {
  State& s = state();
  std::lock_guard lock(s.mutex);
  ensureLoaded(s);
  auto found = s.values.find(key);
  return found == s.values.end() ? std::string() : found->second;
}

bool ConfigStore::set(const std::string& key, const std::string& value) {
  if (!isValidUtf8(key) || !isValidUtf8(value)) {
    log::error("Tracking configuration: key or value is not valid UTF-8 text; not stored");
    return false;
  }
  State& s = state();
  std::lock_guard lock(s.mutex);
  ensureLoaded(s);
  s.values[key] = value;
  // Another game may hold the data folder: then the value is this process's only.
  if (s.loadedFolder.empty() || !Application::dataFolderWritable())
    return true;
  std::string problem;
  const std::optional<std::string> content =
      StoredObjectFile::content(nlohmann::json(s.values), problem, ConfigStore::kMaxFileBytes);
  if (!content) {
    log::error("Cannot save the tracking configuration " + fileIn(s.loadedFolder).string() + ": " +
               problem + "; the file keeps what it had");
    return false;
  }
  if (auto failure = AtomicFile::write(fileIn(s.loadedFolder), *content)) {
    log::error("Cannot save the tracking configuration: " + *failure);
    return false;
  }
  return true;
}

std::filesystem::path ConfigStore::filePath() {
  return fileIn(Application::dataFolder());
}

void ConfigStore::reload() {
  State& s = state();
  std::lock_guard lock(s.mutex);
  // Clearing the flag is enough, since ensureLoaded replaces the old values at the next use.
  // Without a data folder there is no file to read back, so the values are lost.
  s.loaded = false;
}

}  // namespace orbek::bt
