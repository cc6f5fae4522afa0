#pragma once

#include <filesystem>
#include <string>

namespace orbek {

// The player's stored preferences: integer values by key, kept between runs.
//
// Stored as "preferences.json" in the application's data folder, one JSON object of keys and
// 32-bit integers, written atomically by save(): a value set but not saved is lost if the
// game dies, a saved one never is. The file is read on first use and again whenever the
// data folder changes (unsaved values of the old folder are dropped). A missing file means
// nothing is stored; an unreadable or corrupt one means the same, with one error line naming
// the file, and is replaced at the next save.
//
// Without a data folder (tests, tools) the store lives in memory: save() keeps a copy and
// load() returns to it, as a restart would.
//
// Class-wide state, used from the main thread.
class Preferences {
 public:
  static constexpr const char* kFileName = "preferences.json";

  static bool hasKey(const std::string& key);
  static int getInt(const std::string& key, int defaultValue = 0);
  // Keys are any valid UTF-8 text; a key that is not is refused with an error line, because
  // it could not be saved.
  static void setInt(const std::string& key, int value);
  static void deleteKey(const std::string& key);
  static void deleteAll();
  // Writes every value; returns false (with an error line) when the file cannot be written,
  // in which case the values stay set in memory. While the data folder is not writable
  // (Application::dataFolderWritable()) nothing is written and the values stay in memory.
  static bool save();
  // Reads the stored values again, dropping unsaved changes.
  static void load();

  // The file of the current data folder; empty without a data folder.
  static std::filesystem::path filePath();

  // Returns the class-wide state to how a fresh process has it; listed with the module's
  // other class-state resets so the test harness can start every test clean.
  static void resetClassState();
};

}  // namespace orbek
