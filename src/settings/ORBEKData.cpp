/*
 * Keeps the player's records in static fields and moves them to and from the stored preferences
 * through one key table, so loading and saving cover the same fields. Counts stay in memory until
 * Save(), while the headset flag bypasses the table and is stored on each write. Read() overwrites
 * what the fields hold, so it has to come before the first count.
 */
#include "settings/ORBEKData.h"

#include <algorithm>
#include <limits>
#include <string>
#include <utility>

#include "platform/app/Preferences.h"
#include "platform/core/Log.h"

namespace orbek {

namespace {
// The stored records: key and field, in the order they are read and written.
const std::pair<const char*, int32_t*> kRecords[] = {
    {"MyScoreRecord", &ORBEKData::MyScoreRecord}, {"Used_bonus", &ORBEKData::Used_bonus},
    {"Crash_Copter", &ORBEKData::Crash_Copter},   {"Crash_Trash", &ORBEKData::Crash_Trash},
    {"Fatal_Game", &ORBEKData::Fatal_Game},       {"Final_Game", &ORBEKData::Final_Game},
};
}  // namespace

void ORBEKData::resetClassState() {
  MenuLoaded = true;
  MyScoreRecord = 0;
  Used_bonus = 0;
  Crash_Copter = 0;
  Crash_Trash = 0;
  Fatal_Game = 0;
  Final_Game = 0;
  VRMode = 1;
}

void ORBEKData::RecordScore(int32_t score) {
  MyScoreRecord = std::max(MyScoreRecord, score);
}

bool ORBEKData::vrMode() {
  VRMode = Preferences::getInt(kVRModeKey, 1);
  return VRMode == 1;
}

void ORBEKData::vrMode(bool on) {
  VRMode = on ? 1 : 0;
  Preferences::setInt(kVRModeKey, VRMode);
  Preferences::save();
}

void ORBEKData::countUp(int32_t& counter) {
  if (counter < std::numeric_limits<int32_t>::max())
    ++counter;
}

void ORBEKData::Read() {
  for (const auto& [key, field] : kRecords) {
    // A stored -3 is logged and becomes 0 in memory; the preference itself keeps -3 until the next
    // Save().
    const int32_t stored = Preferences::getInt(key, 0);
    if (stored < 0)
      log::error("Stored " + std::string(key) + " " + std::to_string(stored) +
                 " is out of range (0 to " + std::to_string(std::numeric_limits<int32_t>::max()) +
                 "); using 0");
    *field = std::max(stored, 0);
  }
}

void ORBEKData::Save() {
  for (const auto& [key, field] : kRecords)
    Preferences::setInt(key, *field);
  Preferences::save();
}

}  // namespace orbek
