#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace orbek::bt {

// The tracking runtime's configuration: text values by key, kept between runs. Behind
// Tracker::SetConfigValue and Tracker::GetConfigValue, usable whether the tracker is open or
// not (the game stores its room base rotation here, the wireless client its sensor box
// address).
//
// Stored as "tracking-config.json" in the application's data folder (Application::
// dataFolder()), one JSON object of keys and text values. Every set writes the file at once,
// atomically, so a value set is never lost and the file is never half written. A missing file
// means nothing is stored; an unreadable, corrupt or oversized one (not a regular file, or
// above kMaxFileBytes) means the same, with one error line
// naming the file, and is replaced by the next set. The file is read on first use and again
// whenever the data folder changes. Without a data folder (tests, tools) the store lives in
// memory for the process.
//
// Class-wide state, safe from any thread.
class ConfigStore {
 public:
  static constexpr const char* kFileName = "tracking-config.json";
  // The largest file read: a few keys take a few hundred bytes; anything near this is not ours.
  static constexpr std::uintmax_t kMaxFileBytes = 1024 * 1024;

  // The last value set under the key, also in an earlier run; "" when none.
  static std::string get(const std::string& key);
  // Sets and saves the value. Returns false (with an error line) when the file cannot be
  // written; the value is then kept for this run only. A key or value that is not valid
  // UTF-8 is refused with an error line (it could not be saved).
  static bool set(const std::string& key, const std::string& value);

  // The file of the current data folder; empty without a data folder.
  static std::filesystem::path filePath();
  // Forgets what was read, so the next use reads the file again (as a new run would).
  static void reload();

  // Returns the class-wide state to how a fresh process has it; listed with the module's
  // other class-state resets so the test harness can start every test clean.
  static void resetClassState();
};

}  // namespace orbek::bt
