/*
 * Checks the text settings of the tracker, set and read mostly through Tracker and kept by
 * ConfigStore in one JSON file in the data folder. There is no separate save step: a value set is
 * expected on disk straight away, and restart() drops the memory so that the next read must use
 * the file. The other tests put something unusable in the file's place, or take the folder away,
 * and check what is read, kept and logged.
 */
#include "platform/bodytracking/ConfigStore.h"

#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "TempFolder.h"
#include "platform/app/Application.h"
#include "platform/bodytracking/Tracker.h"
#include "platform/core/AtomicFile.h"
#include "platform/core/ClassState.h"
#include "support/LogCapture.h"

namespace orbek::bt {
namespace {

class ConfigStoreTest : public ::testing::Test {
 protected:
  void SetUp() override { Application::setDataFolder(folder_.path()); }

  std::filesystem::path file() const { return folder_ / ConfigStore::kFileName; }
  void writeFile(const std::string& content) const { std::ofstream(file()) << content; }
  // A new process: every class-wide value gone, the same data folder.
  void restart() const {
    // The folder is set again after the reset, which clears class-wide values; afterwards a
    // setting can come back only from the file.
    ClassState::resetAll();
    Application::setDataFolder(folder_.path());
  }

  testing::TempFolder folder_;
};

TEST_F(ConfigStoreTest, ValuesSurviveARestartAndUnsetKeysReadEmpty) {
  EXPECT_EQ(Tracker::GetConfigValue("Cookies.RoomBaseRotation"), "");
  Tracker::SetConfigValue("Cookies.RoomBaseRotation", "AAAAAAAAAAAAAAAAAACAPw==");
  Tracker::SetConfigValue("Settings.IPAddress", "192.168.1.1");
  // Setting a key again replaces its value, and the file below must show the second address only.
  Tracker::SetConfigValue("Settings.IPAddress", "192.168.43.1");

  restart();
  EXPECT_EQ(Tracker::GetConfigValue("Cookies.RoomBaseRotation"), "AAAAAAAAAAAAAAAAAACAPw==");
  EXPECT_EQ(Tracker::GetConfigValue("Settings.IPAddress"), "192.168.43.1");
  EXPECT_EQ(Tracker::GetConfigValue("never.set"), "");
  // The whole file is compared: a dot in a key makes no nested object, and asking for an unset key
  // has not added it.
  EXPECT_EQ(nlohmann::json::parse(*AtomicFile::read(file())),
            nlohmann::json::parse(R"({"Cookies.RoomBaseRotation": "AAAAAAAAAAAAAAAAAACAPw==",
                                      "Settings.IPAddress": "192.168.43.1"})"));
  // Written through a temporary file that is renamed: nothing else is left in the folder.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_.path()),
                          std::filesystem::directory_iterator()),
            1);
}

// The cases are text that breaks off, valid JSON with the wrong root, and an object holding a
// number where text belongs.
TEST_F(ConfigStoreTest, AnUnusableFileGivesAnEmptyStoreOneErrorAndIsReplacedAtTheNextSet) {
  const struct {
    const char* name;
    const char* content;
  } cases[] = {
      {"not JSON", "{\"Settings.IPAddress\": "},
      {"not an object", "[1, 2]"},
      {"a value that is not text", R"({"Settings.IPAddress": 17})"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    writeFile(c.content);
    restart();
    // Capturing starts after the restart, so the one error must come from the first lookup. The
    // second lookup, of another key, must not add to it.
    orbek::testing::LogCapture log;
    EXPECT_EQ(Tracker::GetConfigValue("Settings.IPAddress"), "");
    EXPECT_EQ(Tracker::GetConfigValue("other"), "");
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find("error: Tracking configuration " + file().string()),
              std::string::npos);

    Tracker::SetConfigValue("Settings.IPAddress", "192.168.1.1");
    // Without this restart the value could come from memory; with it, the damaged file must really
    // have been replaced.
    restart();
    EXPECT_EQ(Tracker::GetConfigValue("Settings.IPAddress"), "192.168.1.1");
  }
}

// A settings file far larger than ours, or a device in its place, is not read at all.
TEST_F(ConfigStoreTest, AnOversizedOrSpecialFileIsNotRead) {
  // Appended piece by piece: gcc 12 misreads the concatenation of temporaries as overflowing.
  std::string huge = R"({"Settings.IPAddress": ")";
  // The filler alone is as long as the cap, so the finished file is just over it. It is otherwise
  // valid JSON with a text value, which leaves the size as the only reason to refuse it.
  huge.append(ConfigStore::kMaxFileBytes, 'a');
  huge += R"("})";
  writeFile(huge);
  restart();
  orbek::testing::LogCapture log;
  EXPECT_EQ(Tracker::GetConfigValue("Settings.IPAddress"), "");
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_NE(log.lines()[0].find("larger than the limit of 1.0 MB"), std::string::npos)
      << log.lines()[0];

  // create_symlink fails if the name is taken, so the large file has to go first.
  std::filesystem::remove(file());
  // Reading /dev/zero never reaches an end, so a reader that did not check the file type or set a
  // limit would not return.
  std::filesystem::create_symlink("/dev/zero", file());
  restart();
  // The same capture is used for both halves, so the first error is dropped before lines are
  // counted again.
  log.clear();
  EXPECT_EQ(Tracker::GetConfigValue("Settings.IPAddress"), "");
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_NE(log.lines()[0].find("is not a regular file"), std::string::npos) << log.lines()[0];
}

TEST_F(ConfigStoreTest, WithoutADataFolderValuesLiveInMemoryOnly) {
  // An empty path means that there is no data folder.
  Application::setDataFolder({});
  Tracker::SetConfigValue("Settings.IPAddress", "192.168.1.1");
  EXPECT_EQ(Tracker::GetConfigValue("Settings.IPAddress"), "192.168.1.1");
  // file() still points into the test's own folder, so this shows that the former data folder was
  // not written to.
  EXPECT_FALSE(std::filesystem::exists(file()));
}

TEST_F(ConfigStoreTest, AnUnwritableFolderKeepsTheValueForThisRunWithAnError) {
  std::filesystem::create_directory(file());  // the file's place is taken by a folder
  orbek::testing::LogCapture log;
  // Calls the store directly because the test needs its result: false means not saved, yet the
  // value must still be readable below.
  EXPECT_FALSE(ConfigStore::set("Settings.IPAddress", "192.168.1.1"));
  EXPECT_EQ(Tracker::GetConfigValue("Settings.IPAddress"), "192.168.1.1");
  // The number of lines is left open, since looking up a folder in the file's place may be
  // reported as well. Only the last line has to be about the save.
  ASSERT_FALSE(log.lines().empty());
  EXPECT_EQ(log.lines().back().rfind("error: Cannot save the tracking configuration", 0), 0u);
}

}  // namespace
}  // namespace orbek::bt
