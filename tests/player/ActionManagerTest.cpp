/*
 * Drives ActionManager with one-letter area entries and checks the five-slot history it keeps for
 * each tag, with '/' for an empty slot. An entry slides into the history of its tag; when a
 * pattern of an action with that name appears there, its slots are cleared and Go fires with the
 * name. Table, histories and subscribers are static, so the fixture rebuilds them for every test.
 */
#include "player/ActionManager.h"

#include <gtest/gtest.h>

#include "LogCapture.h"

namespace orbek::Man::Action {
namespace {

// Two gestures of the right hand and one of the left; the avatar's table in miniature.
class ActionManagerTest : public ::testing::Test {
 protected:
  // Clear comes first because it also drops the table and the subscribers. It removes the previous
  // fixture's lambda too, whose captured pointer would be dangling by now.
  void SetUp() override {
    ActionManager::Clear();
    ActionManager::SetActions({{"R_Hand", {"ab"}}, {"R_Hand", {"bc", "ab"}}, {"L_Hand", {"xy"}}});
    ActionManager::Go.subscribe([this](const std::string& name) { fired.push_back(name); });
  }
  void enter(const std::string& areas, const std::string& tag) {
    for (char area : areas)
      ActionManager::AddDetectAction(area, tag);
  }
  std::string history(const std::string& tag) { return ActionManager::HistoryFull.at(tag); }
  std::vector<std::string> fired;
};

// A plain TEST, since the fixture would install a table.
TEST(ActionManagerNoTable, EntriesBeforeAnyTableAreIgnored) {
  ActionManager::Clear();
  ActionManager::AddDetectAction('a', "R_Hand");
  EXPECT_TRUE(ActionManager::HistoryFull.empty());
  EXPECT_EQ(ActionManager::GetAnimation("R_Hand"), "");
}

TEST_F(ActionManagerTest, HistoriesSlideAndPatternsFireTheirAction) {
  struct Case {
    const char* entries;
    const char* tag;
    const char* history;
    std::vector<std::string> fired;
  } cases[] = {
      {"a", "R_Hand", "////a", {}},
      {"aa", "R_Hand", "////a", {}},  // staying in one area is one step
      {"ab", "R_Hand", "/////", {"R_Hand"}},
      {"ba", "R_Hand", "///ba", {}},
      {"abb", "R_Hand", "////b", {"R_Hand"}},  // the cleared slot takes the next entry
      {"abab", "R_Hand", "/////", {"R_Hand", "R_Hand"}},
      {"cdefg", "R_Hand", "cdefg", {}},
      {"cdefgh", "R_Hand", "defgh", {}},  // the oldest slot drops out
      {"xy", "L_Hand", "/////", {"L_Hand"}},
      {"xy", "Head", "", {}},  // no action of that name: ignored
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.entries) + " by " + c.tag);
    // Starts each case with empty histories and a single subscriber; a second one would record
    // every action twice.
    SetUp();
    fired.clear();
    enter(c.entries, c.tag);
    if (*c.history)
      EXPECT_EQ(history(c.tag), c.history);
    else
      EXPECT_EQ(ActionManager::HistoryFull.count(c.tag), 0u);
    EXPECT_EQ(fired, c.fired);
  }
}

TEST_F(ActionManagerTest, TheFirstActionInTableOrderWinsAndOnlyItsPatternIsCleared) {
  // Set directly, because entering b and then c would fire the second action at once. The new 'b'
  // slides this to "bc/ab", and clearing only "ab" leaves "bc///".
  ActionManager::HistoryFull["R_Hand"] = "/bc/a";
  ActionManager::AddDetectAction('b', "R_Hand");  // "bc/ab": both actions' patterns are in it
  EXPECT_EQ(history("R_Hand"), "bc///");
  EXPECT_EQ(fired, std::vector<std::string>{"R_Hand"});
}

TEST_F(ActionManagerTest, EveryOccurrenceOfTheFoundPatternIsCleared) {
  ActionManager::HistoryFull["L_Hand"] = "xyzxy";
  EXPECT_EQ(ActionManager::GetAnimation("L_Hand"), "L_Hand");
  EXPECT_EQ(history("L_Hand"), "//z//");
}

TEST_F(ActionManagerTest, TheClearedHistoryIsLogged) {
  testing::LogCapture log;
  enter("ab", "R_Hand");
  // One line for two entries: 'a' matches nothing and logs nothing.
  EXPECT_EQ(log.lines(), std::vector<std::string>{"info: /////"});
}

TEST_F(ActionManagerTest, ClearDropsTheTableTheHistoriesAndTheSubscribers) {
  ActionManager::Clear();
  ActionManager::SetActions({{"R_Hand", {"ab"}}});
  enter("ab", "R_Hand");
  EXPECT_TRUE(fired.empty());
  // The cleared history proves that the pattern did match, so the silence above comes from the
  // dropped subscriber.
  EXPECT_EQ(history("R_Hand"), "/////");
}

// An empty string is found in any string, so a plain search would match on every entry.
TEST_F(ActionManagerTest, AnEmptyPatternNeverFires) {
  ActionManager::SetActions({{"Head", {""}}});
  enter("a", "Head");
  EXPECT_TRUE(fired.empty());
  EXPECT_EQ(history("Head"), "////a");
}

}  // namespace
}  // namespace orbek::Man::Action
