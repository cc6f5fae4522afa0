// Damaged input of every kind the game reads from outside: stored preferences, the tracking
// configuration, scene files, recorded streams and the command line. Each damage gives one
// clear refusal (a log line, a message and exit code), and the good data beside it survives.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include <gtest/gtest.h>

#include "CommandLine.h"
#include "GameApp.h"
#include "platform/app/Application.h"
#include "platform/app/Preferences.h"
#include "platform/bodytracking/ConfigStore.h"
#include "platform/bodytracking/ReplayBackend.h"
#include "platform/core/ClassState.h"
#include "platform/scene/ContentDirectory.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneLoader.h"
#include "support/LogCapture.h"

namespace orbek {
namespace {

namespace fs = std::filesystem;

std::string contentOf(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBytes(const fs::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

struct Damage {
  std::string name;
  std::string bytes;
};

// Every cut of `good` that ends before its last closing brace (none of them is JSON any more),
// then the named damages.
std::vector<Damage> cutsAnd(const std::string& good, std::vector<Damage> named) {
  std::vector<Damage> cases;
  for (size_t length = 0; length <= good.rfind('}'); ++length)
    cases.push_back({"cut to " + std::to_string(length) + " bytes", good.substr(0, length)});
  cases.insert(cases.end(), named.begin(), named.end());
  return cases;
}

// A data folder with the player's preferences and the tracking configuration in it, both as
// the game wrote them.
class StoredFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "orbek-bad-input-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
    restart();
    Preferences::setInt("Language", 2);
    Preferences::setInt("Volume", 80);
    ASSERT_TRUE(Preferences::save());
    ASSERT_TRUE(bt::ConfigStore::set("BaseRotation", "AAAAAAAAAAAAAAAAAACAPw=="));
    ASSERT_TRUE(bt::ConfigStore::set("SensorBoxAddress", "192.0.2.10"));
    goodPreferences_ = contentOf(Preferences::filePath());
    goodConfig_ = contentOf(bt::ConfigStore::filePath());
  }
  void TearDown() override { fs::remove_all(folder_); }

  // A new run of the game on the same data folder.
  void restart() const {
    ClassState::resetAll();
    Application::setDataFolder(folder_);
  }

  // The one line logged, which must be an error naming `file`.
  static void expectOneErrorNaming(const testing::LogCapture& log, const fs::path& file) {
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].rfind("error: ", 0), 0u) << log.lines()[0];
    EXPECT_NE(log.lines()[0].find(file.string()), std::string::npos) << log.lines()[0];
  }

  fs::path folder_;
  std::string goodPreferences_;
  std::string goodConfig_;
};

// Damages a JSON store of the game can suffer besides a cut: bytes that are not text, a
// number no double holds, the wrong kind of value, a lone half of a surrogate pair.
std::vector<Damage> jsonDamages(const std::string& good, const std::string& wrongValue) {
  std::string nul = good;
  nul[good.size() / 2] = '\0';
  std::string notUtf8 = good;
  notUtf8.insert(good.find('"') + 1, "\xff\xfe");
  return {{"a zero byte inside", nul},
          {"a key that is not UTF-8", notUtf8},
          {"a number out of range", R"({"Language": 1e400})"},
          {"a wrong kind of value", wrongValue},
          {"a lone surrogate", R"({"\ud800": 1})"},
          {"only spaces", "  \n"}};
}

TEST_F(StoredFilesTest, DamagedPreferencesGiveDefaultsOneErrorAndLeaveTheConfigAlone) {
  const fs::path file = Preferences::filePath();
  for (const Damage& d :
       cutsAnd(goodPreferences_, jsonDamages(goodPreferences_, R"({"Language": "2"})"))) {
    SCOPED_TRACE(d.name);
    writeBytes(file, d.bytes);
    restart();
    testing::LogCapture log;

    EXPECT_FALSE(Preferences::hasKey("Language"));
    EXPECT_EQ(Preferences::getInt("Volume", 100), 100);
    EXPECT_EQ(bt::ConfigStore::get("BaseRotation"), "AAAAAAAAAAAAAAAAAACAPw==");
    expectOneErrorNaming(log, file);
    // Reading never rewrites: the damaged file stays as found until the player saves.
    EXPECT_EQ(contentOf(file), d.bytes);
    EXPECT_EQ(contentOf(bt::ConfigStore::filePath()), goodConfig_);
  }
}

TEST_F(StoredFilesTest, ADamagedConfigGivesAnEmptyOneOneErrorAndLeavesThePreferencesAlone) {
  const fs::path file = bt::ConfigStore::filePath();
  for (const Damage& d :
       cutsAnd(goodConfig_, jsonDamages(goodConfig_, R"({"SensorBoxAddress": 10})"))) {
    SCOPED_TRACE(d.name);
    writeBytes(file, d.bytes);
    restart();
    testing::LogCapture log;

    EXPECT_EQ(bt::ConfigStore::get("BaseRotation"), "");
    EXPECT_EQ(bt::ConfigStore::get("SensorBoxAddress"), "");
    EXPECT_EQ(Preferences::getInt("Language"), 2);
    EXPECT_EQ(Preferences::getInt("Volume"), 80);
    expectOneErrorNaming(log, file);
    EXPECT_EQ(contentOf(file), d.bytes);
    EXPECT_EQ(contentOf(Preferences::filePath()), goodPreferences_);
  }
}

// A damaged scene file is refused whole: the scene in play stays as it was, the other scenes
// still load, and the file is left as found.
TEST(BadSceneFileTest, ADamagedSceneIsRefusedWithOneErrorAndTheSceneInPlayStays) {
  std::string pattern = (fs::temp_directory_path() / "orbek-bad-scene-XXXXXX").string();
  ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
  const fs::path content = pattern;
  fs::create_directories(content / "scenes");
  ContentDirectory::set(content);
  const std::string good =
      R"({"objects": [{"name": "Player", "children": [{"name": "Gun"}]}, {"name": "Road"}]})";
  writeBytes(content / "scenes" / "Menu.json", good);

  std::string deep;
  for (int i = 0; i < 100000; ++i)
    deep += "[";
  std::string notUtf8 = good;
  notUtf8.insert(good.find("Road"), "\xc3\x28");
  for (const Damage& d : cutsAnd(good, {{"not UTF-8", notUtf8},
                                        {"nested past any limit", deep},
                                        {"an object that is not one", R"({"objects": [7]})"},
                                        {"not a scene", "[]"}})) {
    SCOPED_TRACE(d.name);
    const fs::path file = content / "scenes" / "Game.json";
    writeBytes(file, d.bytes);
    Engine engine;
    SceneLoader::registerScene(engine.scenes(), "Menu");
    SceneLoader::registerScene(engine.scenes(), "Game");
    ASSERT_TRUE(engine.scenes().loadScene("Menu"));
    const size_t objectsInPlay = engine.objectCount();
    testing::LogCapture log;

    EXPECT_FALSE(engine.scenes().loadScene("Game"));
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0], "error: " + engine.scenes().lastError());
    EXPECT_NE(log.lines()[0].find(file.string()), std::string::npos) << log.lines()[0];
    EXPECT_NE(engine.activeScene().find("Player/Gun"), nullptr);
    EXPECT_EQ(engine.objectCount(), objectsInPlay);
    EXPECT_EQ(contentOf(file), d.bytes);
    EXPECT_TRUE(engine.scenes().loadScene("Menu"));
  }
  ClassState::resetAll();
  fs::remove_all(content);
}

// A damaged recording named on the command line stops the game before it starts: exit code 2
// and one line naming the file and the damage. The recording and the stored files beside it
// are left as they were. (A recording cut after its first frame plays its whole frames; the
// stream tests show that.)
TEST_F(StoredFilesTest, ADamagedRecordingStopsTheGameWithOneMessageAndTouchesNothing) {
  const std::string good = contentOf(fs::path(ORBEK_TEST_DATA) / "sim-session.orbtrk");
  const size_t secondFrame = good.find("FR", 21);
  ASSERT_NE(secondFrame, std::string::npos);
  std::string badMarker = good;
  badMarker[secondFrame] = 'X';
  std::string badVersion = good;
  badVersion[8] = 9;
  const Damage cases[] = {
      {"empty", ""},
      {"cut in the header", good.substr(0, 11)},
      {"header only", good.substr(0, 20)},
      {"cut in the first frame", good.substr(0, secondFrame - 7)},
      {"a bad frame marker", badMarker},
      {"another version", badVersion},
  };
  const fs::path file = folder_ / "damaged.orbtrk";
  for (const Damage& d : cases) {
    SCOPED_TRACE(d.name);
    writeBytes(file, d.bytes);
    std::string error;
    ASSERT_EQ(bt::ReplayBackend::load(file, {}, error), nullptr);

    AppOptions options;
    options.headless = true;
    options.steps = 1;
    options.dataDir = folder_;
    options.tracker = TrackerSource::Replay;
    options.replayFile = file;
    std::ostringstream out, err;
    const int code = GameApp(std::move(options), out, err).run();

    EXPECT_EQ(code, 2);
    const std::string text = err.str();
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
    EXPECT_NE(text.find(error), std::string::npos) << text;
    EXPECT_EQ(contentOf(file), d.bytes);
    EXPECT_EQ(contentOf(folder_ / Preferences::kFileName), goodPreferences_);
    EXPECT_EQ(contentOf(folder_ / bt::ConfigStore::kFileName), goodConfig_);
  }
}

// Arguments cut short or garbled: exit code 2 and one line saying which option is wrong; no
// partial options are handed to the game.
TEST(BadCommandLineTest, CutOrGarbledArgumentsExitWithTwoAndOneLine) {
  const struct {
    std::vector<std::string> args;
    const char* names;
  } cases[] = {
      {{"--headless", "--steps"}, "--steps"},
      {{"--tracker"}, "--tracker"},
      {{"--scene", "Game", "--width"}, "--width"},
      {{"--steps", "3x"}, "--steps"},
      {{"--width", "1e9"}, "--width"},
      {{"--width", "\xff\xfe"}, "--width"},
      {{"--seconds", ""}, "--seconds"},
      {{"--platform", std::string("card\0board", 10)}, "--platform"},
      {{"--headless", "--tracker", "replay:"}, "--tracker"},
  };
  for (const auto& c : cases) {
    std::string shown;
    for (const std::string& arg : c.args)
      shown += " " + arg;
    SCOPED_TRACE(shown);
    std::ostringstream out, err;
    const auto result = CommandLine::parse(c.args, out, err);
    ASSERT_TRUE(std::holds_alternative<int>(result));
    EXPECT_EQ(std::get<int>(result), CommandLine::kUsageError);
    const std::string text = err.str();
    EXPECT_EQ(text.rfind("orbek: ", 0), 0u) << text;
    EXPECT_NE(text.substr(0, text.find('\n')).find(c.names), std::string::npos) << text;
    EXPECT_EQ(out.str(), "");
  }
}

}  // namespace
}  // namespace orbek
