/*
 * Exercises the class-wide score record, headset flag and counters of ORBEKData together with the
 * preference store behind them. Values go out through a setter or Save(), the store is reloaded,
 * and then either the store or the fields filled by Read() are checked. These fields are static,
 * so tests and loop cases set their own starting values where a leftover would matter.
 */
#include "settings/ORBEKData.h"

#include <gtest/gtest.h>

#include "LogCapture.h"
#include "platform/app/Preferences.h"

namespace orbek {
namespace {

TEST(ORBEKData, TheRecordOnlyRises) {
  struct Case {
    std::string name;
    std::vector<int32_t> written;
    int32_t record;
  };
  const Case cases[] = {
      {"nothing written", {}, 0},
      {"a higher score replaces a lower one", {300, 500}, 500},
      {"a lower score does not replace a higher one", {500, 300}, 500},
      {"a negative score leaves 0", {-20}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The record is shared by the cases: without this reset the 500 of one case would still stand
    // in the next.
    ORBEKData::MyScoreRecord = 0;
    for (int32_t score : c.written)
      ORBEKData::RecordScore(score);
    EXPECT_EQ(ORBEKData::RecordScore(), c.record);
  }
}

TEST(ORBEKData, HeadsetModeIsReadFromTheStoreOnEveryRead) {
  struct Case {
    std::string name;
    std::optional<int> stored;
    bool on;
  };
  const Case cases[] = {
      {"absent means on", std::nullopt, true},
      {"1 is on", 1, true},
      {"0 is off", 0, false},
      {"any other value is off", 2, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Preferences::deleteAll();
    if (c.stored)
      Preferences::setInt("VRMode", *c.stored);
    EXPECT_EQ(ORBEKData::vrMode(), c.on);
    // The field holds the stored number itself, not the flag: a stored 2 gives 2 here although
    // vrMode() is false.
    EXPECT_EQ(ORBEKData::VRMode, c.stored.value_or(1));
  }
}

TEST(ORBEKData, WritingTheHeadsetModeStoresAndSavesIt) {
  ORBEKData::vrMode(false);
  Preferences::load();  // drops anything unsaved, as a restart would
  // The fallback is the opposite of the expected value, so a key that was never saved fails the
  // check.
  EXPECT_EQ(Preferences::getInt("VRMode", 1), 0);
  EXPECT_FALSE(ORBEKData::vrMode());
  ORBEKData::vrMode(true);
  Preferences::load();
  EXPECT_EQ(Preferences::getInt("VRMode", 0), 1);
}

TEST(ORBEKData, SaveAndReadKeepTheScoreAndCountersBetweenRuns) {
  ORBEKData::MyScoreRecord = 1200;
  ORBEKData::Used_bonus = 1;
  ORBEKData::Crash_Copter = 2;
  ORBEKData::Crash_Trash = 3;
  ORBEKData::Fatal_Game = 4;
  ORBEKData::Final_Game = 5;
  ORBEKData::Save();
  Preferences::load();
  EXPECT_EQ(Preferences::getInt("Crash_Trash"), 3);

  // Zeroed so that the values checked below can only come from Read().
  ORBEKData::MyScoreRecord = ORBEKData::Used_bonus = ORBEKData::Crash_Copter = 0;
  ORBEKData::Crash_Trash = ORBEKData::Fatal_Game = ORBEKData::Final_Game = 0;
  ORBEKData::Read();
  EXPECT_EQ(ORBEKData::MyScoreRecord, 1200);
  EXPECT_EQ(ORBEKData::Used_bonus, 1);
  EXPECT_EQ(ORBEKData::Crash_Copter, 2);
  EXPECT_EQ(ORBEKData::Crash_Trash, 3);
  EXPECT_EQ(ORBEKData::Fatal_Game, 4);
  EXPECT_EQ(ORBEKData::Final_Game, 5);
}

TEST(ORBEKData, ReadOfAnEmptyStoreGivesZeros) {
  // Starts non-zero to show that Read() overwrites a field even when its key is absent.
  ORBEKData::Final_Game = 7;
  ORBEKData::Read();
  EXPECT_EQ(ORBEKData::Final_Game, 0);
  EXPECT_EQ(ORBEKData::MyScoreRecord, 0);
}

TEST(ORBEKData, AStoredCounterBelowZeroIsReadAsZeroWithAMessage) {
  Preferences::setInt("Final_Game", -2147483647 - 1);  // what an overflowed counter saved
  Preferences::setInt("Used_bonus", 12);
  testing::LogCapture log;
  ORBEKData::Read();
  EXPECT_EQ(ORBEKData::Final_Game, 0);
  EXPECT_EQ(ORBEKData::Used_bonus, 12);
  // Comparing the whole list also proves that the valid 12 and the absent keys log nothing.
  EXPECT_EQ(log.lines(), std::vector<std::string>{"error: Stored Final_Game -2147483648 is out of "
                                                  "range (0 to 2147483647); using 0"});
}

}  // namespace
}  // namespace orbek
