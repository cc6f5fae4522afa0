/*
 * Exercises the stored preferences as a process sees them: values set in memory, written by save,
 * and read again after a simulated restart or a change of data folder. Class-wide state is shared
 * by the whole test program, so the fixture points it at a new temporary folder for each test.
 * Damaged, oversized or unwritable files must lead to defaults or a refused save with a single
 * logged error, and the log is captured to prove it.
 */
#include "platform/app/Preferences.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <iomanip>
#include <limits>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/app/Application.h"
#include "platform/core/AtomicFile.h"
#include "platform/core/ClassState.h"
#include "platform/core/StoredObjectFile.h"
#include "support/LogCapture.h"

namespace orbek {
namespace {

namespace fs = std::filesystem;

class PreferencesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "orbek-prefs-XXXXXX").string();
    // The name is filled in within the string's own buffer, so folder_ can only be taken after
    // this call.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
    Application::setDataFolder(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }

  fs::path file() const { return folder_ / Preferences::kFileName; }
  void writeFile(const std::string& content) const { std::ofstream(file()) << content; }
  // For use when the file is known to exist and be whole: the read result is dereferenced
  // directly, and parse throws on text that is not JSON.
  nlohmann::json readFile() const { return nlohmann::json::parse(*AtomicFile::read(file())); }

  // A new process: all class-wide state gone, the same data folder.
  void restart() const {
    ClassState::resetAll();
    // The reset takes class-wide state with it, so the folder has to be set after it, not before.
    Application::setDataFolder(folder_);
  }

  fs::path folder_;
};

TEST_F(PreferencesTest, SavedValuesSurviveARestart) {
  Preferences::setInt("VRMode", 0);
  Preferences::setInt("acceptedprivacy", 1);
  Preferences::setInt("low", std::numeric_limits<int>::min());
  Preferences::setInt("high", std::numeric_limits<int>::max());
  ASSERT_TRUE(Preferences::save());

  restart();
  // The default differs from the stored 0, so a lost value would show as 1.
  EXPECT_EQ(Preferences::getInt("VRMode", 1), 0);
  EXPECT_EQ(Preferences::getInt("acceptedprivacy"), 1);
  EXPECT_EQ(Preferences::getInt("low"), std::numeric_limits<int>::min());
  EXPECT_EQ(Preferences::getInt("high"), std::numeric_limits<int>::max());
  // Parsed documents are compared, so key order and spacing in the file do not matter.
  EXPECT_EQ(readFile(), nlohmann::json::parse(R"({"VRMode": 0, "acceptedprivacy": 1,
      "low": -2147483648, "high": 2147483647})"));
}

TEST_F(PreferencesTest, UnsavedValuesAreLostButSavedOnesAreNot) {
  Preferences::setInt("VRMode", 0);
  ASSERT_TRUE(Preferences::save());
  // One unsaved change overwrites a stored key and the other adds a key; load has to undo both.
  Preferences::setInt("VRMode", 5);
  Preferences::setInt("acceptedprivacy", 1);

  Preferences::load();
  EXPECT_EQ(Preferences::getInt("VRMode", 1), 0);
  EXPECT_FALSE(Preferences::hasKey("acceptedprivacy"));
}

TEST_F(PreferencesTest, MissingFileMeansNothingStoredAndNoError) {
  testing::LogCapture log;
  EXPECT_FALSE(Preferences::hasKey("VRMode"));
  EXPECT_EQ(Preferences::getInt("VRMode", 1), 1);
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(PreferencesTest, EveryCorruptShapeGivesDefaultsOneErrorAndIsReplacedAtSave) {
  // Three kinds of damage: text that is not one complete JSON document, a document whose top level
  // is not an object, and an object whose value is not an integer that fits an int. The numeric
  // cases start just outside the range, such as 2147483648, one above the largest int.
  const char* corrupt[] = {
      "",
      "not json",
      R"({"VRMode": 1)",
      R"({"VRMode": 1} trailing)",
      "[1, 2]",
      "42",
      R"("VRMode")",
      "null",
      R"({"VRMode": "1"})",
      R"({"VRMode": 1.5})",
      R"({"VRMode": true})",
      R"({"VRMode": null})",
      R"({"VRMode": [1]})",
      R"({"VRMode": {"on": 1}})",
      R"({"VRMode": 2147483648})",
      R"({"VRMode": -2147483649})",
      R"({"VRMode": 18446744073709551615})",
  };
  for (const char* content : corrupt) {
    SCOPED_TRACE(content);
    writeFile(content);
    restart();
    // Capturing starts after the restart, so the one expected line comes from using the store; the
    // calls that follow the first must not repeat it.
    testing::LogCapture log;

    EXPECT_EQ(Preferences::getInt("VRMode", 1), 1);
    // Needed beside the check above, because some damaged texts hold 1, the same number as the
    // default.
    EXPECT_FALSE(Preferences::hasKey("VRMode"));
    Preferences::setInt("acceptedprivacy", 1);
    ASSERT_TRUE(Preferences::save());

    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].rfind("error: ", 0), 0u) << log.lines()[0];
    EXPECT_NE(log.lines()[0].find(file().string()), std::string::npos) << log.lines()[0];
    // Nothing of the damaged text is merged into the new file.
    EXPECT_EQ(readFile(), nlohmann::json::parse(R"({"acceptedprivacy": 1})"));
  }
}

// A folder, a device or an oversized file where the preferences belong: defaults, one error
// line saying why, and nothing read without bound.
TEST_F(PreferencesTest, OnlyARegularFileWithinTheCapIsRead) {
  // `make` puts the unsuitable thing at the file's path, and `reason` is the part of the log line
  // that tells this case from the others.
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> make;
    std::string reason;
  };
  const Case cases[] = {
      {"a folder", [](const fs::path& f) { fs::create_directories(f); }, "is a folder, not a file"},
      {"a device", [](const fs::path& f) { fs::create_symlink("/dev/zero", f); },
       "is not a regular file"},
      {"over the cap",
       [](const fs::path& f) {
         // The padding alone is as long as the cap, so the text around it takes the file over the
         // limit.
         std::ofstream(f) << R"({"VRMode": 0, "pad": ")"
                          << std::string(StoredObjectFile::kMaxFileBytes, 'x') << "\"}";
       },
       "larger than the limit of 1.0 MB"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears what the previous case made, be it folder or link; for a link only the link itself
    // goes. A missing path is no error, which the first case relies on.
    fs::remove_all(file());
    c.make(file());
    restart();
    testing::LogCapture log;
    EXPECT_EQ(Preferences::getInt("VRMode", 1), 1);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find(file().string() + ": "), std::string::npos) << log.lines()[0];
    EXPECT_NE(log.lines()[0].find(c.reason), std::string::npos) << log.lines()[0];
  }
  fs::remove_all(file());
}

// A store of `keys` keys ("k0000000": 0, ...), written on one line as a file may hold it.
nlohmann::json manyKeys(int keys) {
  nlohmann::json values = nlohmann::json::object();
  for (int i = 0; i < keys; ++i) {
    // Padded by the stream: gcc 12's release build misreads a padding string's length as an
    // overflow.
    std::ostringstream key;
    // The width applies to the next output only, so it is set after the 'k': 42 becomes
    // "k0000042". Every key is thus eight characters long, which makes the file's size
    // predictable.
    key << 'k' << std::setw(7) << std::setfill('0') << i;
    values[key.str()] = 0;
  }
  return values;
}

TEST_F(PreferencesTest, ASaveIsAlwaysReadBackWhateverItsSize) {
  // About 900 kB on one line, a third more when laid out one value a line.
  const nlohmann::json stored = manyKeys(75'000);
  // dump() without an indent writes no spaces or line breaks, so an entry such as "k0000000":0,
  // takes 13 bytes.
  writeFile(stored.dump());
  ASSERT_LT(fs::file_size(file()), StoredObjectFile::kMaxFileBytes);
  restart();
  testing::LogCapture log;
  Preferences::setInt("MyScoreRecord", 4200);
  ASSERT_TRUE(Preferences::save());
  // A larger file would be refused by the next load, losing every value. Adding one key must
  // therefore not bring in a layout that pushes the text past the cap.
  EXPECT_LE(fs::file_size(file()), StoredObjectFile::kMaxFileBytes);

  restart();
  EXPECT_EQ(Preferences::getInt("MyScoreRecord"), 4200);
  // This is the last of the 75,000 keys, so finding it shows the end was not cut off.
  EXPECT_TRUE(Preferences::hasKey("k0074999"));
  // The message is evaluated only when the check fails, and then a first line exists.
  EXPECT_TRUE(log.lines().empty()) << log.lines()[0];
}

TEST_F(PreferencesTest, ValuesTooManyForTheFileAreRefusedAndTheFileKeepsWhatItHad) {
  writeFile(R"({"MyScoreRecord": 10})");
  restart();
  // Even at 13 bytes an entry these come to 1,170,001 bytes, so no layout can make them fit.
  const nlohmann::json tooMany = manyKeys(90'000);
  for (const auto& [key, value] : tooMany.items())
    Preferences::setInt(key, value.get<int>());
  testing::LogCapture log;
  // The limit applies to the file, not to memory: setting the keys succeeds and only the save is
  // refused.
  EXPECT_FALSE(Preferences::save());
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_NE(log.lines()[0].find(file().string()), std::string::npos) << log.lines()[0];
  EXPECT_NE(log.lines()[0].find("more than the 1.0 MB"), std::string::npos) << log.lines()[0];
  EXPECT_EQ(readFile(), nlohmann::json::parse(R"({"MyScoreRecord": 10})"));
  EXPECT_EQ(Preferences::getInt("k0089999", 1), 0);  // still set in memory
}

TEST_F(PreferencesTest, DeletedKeysStayDeletedAfterSave) {
  Preferences::setInt("VRMode", 0);
  Preferences::setInt("acceptedprivacy", 1);
  Preferences::setInt("MyScoreRecord", 500);
  ASSERT_TRUE(Preferences::save());

  Preferences::deleteKey("acceptedprivacy");
  // Deleting a key that was never set has no effect on the others.
  Preferences::deleteKey("never stored");
  EXPECT_FALSE(Preferences::hasKey("acceptedprivacy"));
  ASSERT_TRUE(Preferences::save());
  restart();
  EXPECT_FALSE(Preferences::hasKey("acceptedprivacy"));
  EXPECT_EQ(Preferences::getInt("MyScoreRecord"), 500);

  // Like a single deletion, this reaches the file only through the save that follows.
  Preferences::deleteAll();
  ASSERT_TRUE(Preferences::save());
  restart();
  EXPECT_FALSE(Preferences::hasKey("VRMode"));
  EXPECT_FALSE(Preferences::hasKey("MyScoreRecord"));
}

TEST_F(PreferencesTest, SaveWritesOnlyTheFileAndCreatesTheFolder) {
  const fs::path nested = folder_ / "nested" / "orbek";
  Application::setDataFolder(nested);
  Preferences::setInt("VRMode", 1);
  ASSERT_TRUE(Preferences::save());
  // Saving again replaces an existing file, a different path from creating it; neither may leave a
  // temporary file behind, which the count of one below would reveal.
  ASSERT_TRUE(Preferences::save());

  std::vector<fs::path> entries(fs::directory_iterator(nested), fs::directory_iterator{});
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].filename(), Preferences::kFileName);
}

TEST_F(PreferencesTest, FailedSaveIsReportedAndKeepsTheValues) {
  const fs::path blocker = folder_ / "not-a-folder";
  std::ofstream(blocker) << "x";
  // No file can be created beneath a path that is itself a regular file, so the save is bound to
  // fail.
  Application::setDataFolder(blocker);
  testing::LogCapture log;

  Preferences::setInt("VRMode", 0);
  EXPECT_FALSE(Preferences::save());
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_EQ(log.lines()[0].rfind("error: Cannot save stored preferences: ", 0), 0u);
  EXPECT_EQ(Preferences::getInt("VRMode", 1), 0);
}

TEST_F(PreferencesTest, AnyKeyTextRoundTrips) {
  // The last key needs its explicit length of 10, since a string built from the literal alone
  // would stop at the zero byte after "nul". The empty key is valid too.
  const std::string keys[] = {"",          "with \"quotes\"",  "back\\slash",
                              "new\nline", "tab\there",        "{}[]:,",
                              "ключ",      "\xF0\x9F\x8E\xAE", std::string("nul\0inside", 10)};
  int value = 0;
  for (const auto& key : keys)
    Preferences::setInt(key, ++value);
  ASSERT_TRUE(Preferences::save());

  restart();
  // Counting again from zero in the same order gives each key the number it was stored with; -1
  // marks a key that did not come back.
  value = 0;
  for (const auto& key : keys)
    EXPECT_EQ(Preferences::getInt(key, -1), ++value) << key;
}

TEST_F(PreferencesTest, KeyThatIsNotUtf8IsRefused) {
  testing::LogCapture log;
  // The byte FF never occurs in UTF-8, and JSON text cannot carry it. Refusing the key when it is
  // set keeps the save below from failing over it.
  Preferences::setInt("bad\xFFkey", 1);
  EXPECT_FALSE(Preferences::hasKey("bad\xFFkey"));
  EXPECT_EQ(log.lines(), std::vector<std::string>{
                             "error: Preference key is not valid UTF-8 text; value not stored"});
  EXPECT_TRUE(Preferences::save());
}

TEST_F(PreferencesTest, ChangingTheDataFolderReadsThatFolder) {
  Preferences::setInt("VRMode", 0);
  ASSERT_TRUE(Preferences::save());

  // No restart in between: changing the folder must by itself drop the values held from the old
  // one and, on the way back, read them from the file again.
  Application::setDataFolder(folder_ / "other");
  EXPECT_FALSE(Preferences::hasKey("VRMode"));
  Application::setDataFolder(folder_);
  EXPECT_EQ(Preferences::getInt("VRMode", 1), 0);
}

TEST(PreferencesInMemoryTest, WithoutDataFolderSaveAndLoadActLikeARestart) {
  // This test does without the fixture and depends on no data folder being set; the check stops it
  // from writing into a real one.
  ASSERT_TRUE(Application::dataFolder().empty());
  Preferences::setInt("acceptedprivacy", 1);
  ASSERT_TRUE(Preferences::save());
  Preferences::setInt("VRMode", 0);

  // Without a file, load returns to the values of the last save, so the key set after that save
  // disappears.
  Preferences::load();
  EXPECT_EQ(Preferences::getInt("acceptedprivacy"), 1);
  EXPECT_FALSE(Preferences::hasKey("VRMode"));
  EXPECT_TRUE(Preferences::filePath().empty());
}

}  // namespace
}  // namespace orbek
