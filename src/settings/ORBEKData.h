#pragma once

#include <cstdint>

namespace orbek {

// The player's records and two process-wide flags: the best score and the five play counters
// the main menu shows, whether headset (stereo) mode is on, and whether the menu is being
// entered for the first time in this process. Only the headset-mode flag is stored between
// runs by the game itself; Read() and Save() keep the score and counters in the stored
// preferences when the caller wants them kept.
class ORBEKData {
 public:
  // Stored preference key of the headset mode: 1 on, any other value off.
  static constexpr const char* kVRModeKey = "VRMode";

  // Returns the class-wide state to how a fresh process has it; listed with the module's
  // other class-state resets so the test harness can start every test clean.
  static void resetClassState();

  // The next menu entry is the first of the process (see MenuFullLoad).
  static inline bool MenuLoaded = true;
  static inline int32_t MyScoreRecord = 0;
  static inline int32_t Used_bonus = 0;
  static inline int32_t Crash_Copter = 0;
  static inline int32_t Crash_Trash = 0;
  static inline int32_t Fatal_Game = 0;
  static inline int32_t Final_Game = 0;
  // The headset-mode value as last read or written.
  static inline int32_t VRMode = 1;

  // The best score; writing keeps the larger of the old and the new value.
  static int32_t RecordScore() { return MyScoreRecord; }
  static void RecordScore(int32_t score);

  // Reads the stored flag on every call (default on), so a change is seen at once everywhere.
  static bool vrMode();
  // Stores the flag and saves the stored preferences at once.
  static void vrMode(bool on);

  static bool MenuFullLoad() { return MenuLoaded; }
  static void MenuFullLoad(bool firstEntry) { MenuLoaded = firstEntry; }

  // Adds one to a play counter; a counter at its largest value stays there instead of turning
  // negative (it is stored and shown).
  static void countUp(int32_t& counter);

  // Loads the best score and the five counters from the stored preferences (0 when absent). A
  // stored value below 0, which no play gives, is read as 0 with an error line naming it.
  static void Read();
  // Stores the best score and the five counters and saves the stored preferences.
  static void Save();
};

}  // namespace orbek
