#include "GameApp.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>

#include <gtest/gtest.h>

#include "platform/app/Preferences.h"
#include "platform/core/Time.h"
#include "platform/render/PngImage.h"
#include "settings/ORBEKData.h"

namespace orbek {
namespace {

struct RunResult {
  int code;
  std::string out;
  std::string err;
};

RunResult run(AppOptions options) {
  options.dataDir = std::filesystem::path(::testing::TempDir()) / "orbek-app-data";
  std::ostringstream out, err;
  GameApp app(std::move(options), out, err);
  const int code = app.run();
  return {code, out.str(), err.str()};
}

AppOptions headless(int64_t steps) {
  AppOptions options;
  options.headless = true;
  options.steps = steps;
  return options;
}

TEST(GameAppTest, HeadlessRunSaysSoFirstAndStopsAfterTheAskedFrames) {
  RunResult r = run(headless(30));
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.out.rfind("orbek: running the headless simulation", 0), 0u) << r.out;
  EXPECT_NE(r.out.find("orbek: 30 frames"), std::string::npos) << r.out;
  EXPECT_EQ(Time::frameCount(), 30u);
}

TEST(GameAppTest, HeadlessRunsWithTheSimulatedBody) {
  AppOptions options = headless(20);
  options.tracker = TrackerSource::Simulated;
  RunResult r = run(options);
  EXPECT_EQ(r.code, 0) << r.err;
}

TEST(GameAppTest, ASensorRunStartedPastTheLaunchSaysItPlaysInPhoneMode) {
  const std::string notice =
      "orbek: the sensor starts with the game's launch; 'Game' plays in "
      "phone mode (leave out --scene to play with the sensor)";
  const std::string anyNotice = "orbek: the sensor starts with the game's launch";
  struct Case {
    TrackerSource tracker;
    std::string scene;
    bool said;
  } cases[] = {
      {TrackerSource::Simulated, "Game", true},
      {TrackerSource::None, "Game", false},
      {TrackerSource::Simulated, "", false},               // from the launch the sensor starts
      {TrackerSource::Simulated, "PrivacyPolicy", false},  // so it does from the first scene
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scene + (c.said ? " said" : " quiet"));
    AppOptions options = headless(2);
    options.tracker = c.tracker;
    options.scene = c.scene;
    RunResult r = run(options);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out.find(notice) != std::string::npos, c.said) << r.out;
    EXPECT_EQ(r.out.find(anyNotice) != std::string::npos, c.said) << r.out;
  }
}

// The game's VR mode (stored, as the menu's VR ON / OFF button keeps it) decides the split
// screen; a view asked for on the command line sets it, and a run without --view leaves it.
TEST(GameAppTest, AViewAskedForOnTheCommandLineSetsTheGamesVrMode) {
  struct Case {
    bool given;
    bool stereo;
    int stored;  // VRMode in the preferences after the run
  } cases[] = {{true, false, 0}, {false, true, 0}, {true, true, 1}, {false, false, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.given ? "--view " : "no --view, ") +
                 (c.stereo ? "stereo" : "single"));
    AppOptions options = headless(2);
    options.scene = "Game";
    options.stereo = c.stereo;
    options.viewGiven = c.given;
    RunResult r = run(options);
    ASSERT_EQ(r.code, 0) << r.err;
    Preferences::load();
    EXPECT_EQ(Preferences::getInt(ORBEKData::kVRModeKey, -1), c.stored);
  }
}

// Cut short before any run could end, the autopilot still says how far it came.
TEST(GameAppTest, AnAutopilotRunCutShortSaysSoWithItsSummary) {
  AppOptions options = headless(40);
  options.autopilot = true;
  RunResult r = run(options);
  ASSERT_EQ(r.code, 0) << r.err;
  for (const char* line :
       {"orbek: autopilot: the run did not end within the time limit",
        "orbek: autopilot: outcome: no end, score 0, record ", "orbek: autopilot: bonuses ",
        "orbek: autopilot: 33 physics steps", " s of wall time"})
    EXPECT_NE(r.out.find(line), std::string::npos) << line << "\n" << r.out;
}

size_t countOf(const std::string& text, const std::string& part) {
  size_t count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
    ++count;
  return count;
}

// Two runs in one process: the first played to its end, the second left by Back 20 s into the
// ride, with the wait in the menu between them; each run says how it ended.
TEST(GameAppTest, TheAutopilotPlaysTheAskedRunsBackThroughAMenuThatWaits) {
  AppOptions options;
  options.headless = true;
  options.autopilot = true;
  options.runs = 2;
  RunResult r = run(options);
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(countOf(r.out, "orbek: autopilot: outcome: "), 2u) << r.out;
  EXPECT_EQ(countOf(r.out, ", runs finished "), 2u) << r.out;
  const size_t wait = r.out.find("orbek: autopilot: in StartMenu after 10 s without input\n");
  const size_t back = r.out.find("orbek: autopilot: outcome: back to the menu, score ");
  ASSERT_NE(wait, std::string::npos) << r.out;
  ASSERT_NE(back, std::string::npos) << r.out;
  EXPECT_LT(r.out.find("orbek: autopilot: outcome: "), wait);
  EXPECT_LT(wait, back);
  EXPECT_EQ(r.out.find("did not"), std::string::npos) << r.out;
}

TEST(GameAppTest, RefusesWhatTheCommandLineNamesWrongly) {
  const auto garbage = std::filesystem::path(::testing::TempDir()) / "garbage.orbtrk";
  std::ofstream(garbage) << "not a stream";

  struct Case {
    const char* name;
    AppOptions options;
    std::string says;
  };
  std::vector<Case> cases;
  cases.push_back({"unknown scene", headless(1), "no scene named 'Nowhere'"});
  cases.back().options.scene = "Nowhere";
  cases.push_back({"bad replay file", headless(1), garbage.string()});
  cases.back().options.tracker = TrackerSource::Replay;
  cases.back().options.replayFile = garbage;

  for (auto& c : cases) {
    RunResult r = run(c.options);
    EXPECT_EQ(r.code, 2) << c.name;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << c.name << ": " << r.err;
  }
}

std::string contentOf(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The recording being replayed is never recorded over, whatever name the two options give it.
TEST(GameAppTest, RefusesToRecordOntoTheRecordingBeingReplayed) {
  namespace fs = std::filesystem;
  const fs::path folder = fs::path(::testing::TempDir()) / "orbek-record-onto-replay";
  fs::remove_all(folder);
  fs::create_directories(folder / "sub");
  const fs::path session = folder / "s.orbtrk";
  fs::copy_file(fs::path(ORBEK_TEST_DATA) / "sim-session.orbtrk", session);
  fs::create_symlink(session, folder / "link.orbtrk");
  fs::create_hard_link(session, folder / "hard.orbtrk");
  const std::string original = contentOf(session);

  const fs::path sameFile[] = {session, folder / "sub" / ".." / "s.orbtrk",
                               folder / "." / "s.orbtrk", folder / "link.orbtrk",
                               folder / "hard.orbtrk"};
  for (const fs::path& record : sameFile) {
    SCOPED_TRACE(record.string());
    AppOptions options = headless(5);
    options.tracker = TrackerSource::Replay;
    options.replayFile = session;
    options.recordFile = record;
    RunResult r = run(options);
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find("orbek: will not record onto " + record.string() +
                         ": it is the recording being replayed"),
              std::string::npos)
        << r.err;
    EXPECT_EQ(contentOf(session), original);
  }

  AppOptions options = headless(5);
  options.tracker = TrackerSource::Replay;
  options.replayFile = folder / "link.orbtrk";
  options.recordFile = folder / "copy.orbtrk";
  RunResult r = run(options);
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_TRUE(fs::exists(folder / "copy.orbtrk"));
  EXPECT_EQ(contentOf(session), original);
}

TEST(GameAppTest, ABrokenContentFolderEndsTheRunWithTheReason) {
  const auto content = std::filesystem::path(::testing::TempDir()) / "orbek-broken-content";
  std::filesystem::create_directories(content / "scenes");
  std::ofstream(content / "build.json") << R"({"scenes": ["Bad"]})";
  std::ofstream(content / "scenes" / "Bad.json")
      << R"({"objects": [{"name": "A", "components": [{"type": "NoSuchThing"}]}]})";
  AppOptions options = headless(1);
  options.contentDir = content;
  RunResult r = run(options);
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.err.find("unknown component 'NoSuchThing'"), std::string::npos) << r.err;
}

// A scene the game has to load after its start cannot be: the autopilot plays from the consent
// until the load (the menu after the start-up scene, the ride at START), and the run ends there
// with the reason and a failure exit, instead of leaving the player in a game that goes nowhere.
TEST(GameAppTest, ASceneThatCannotBeLoadedAfterTheStartEndsTheRunWithTheReason) {
  namespace fs = std::filesystem;
  struct Case {
    const char* name;
    const char* file;  // under the content folder
    std::function<std::string(const std::string&)> damage;
    std::string says;
  } cases[] = {
      {"Game.json cut in half", "scenes/Game.json",
       [](const std::string& good) { return good.substr(0, good.size() / 2); },
       "cannot load scene 'Game': "},
      {"StartMenu.json with garbage inside", "scenes/StartMenu.json",
       [](const std::string& good) {
         return good.substr(0, good.size() / 2) + "@@\x01@@" + good.substr(good.size() / 2);
       },
       "cannot load scene 'StartMenu': "},
      {"a build list without the game", "build.json",
       [](const std::string&) {
         return std::string(R"({"scenes": ["PrivacyPolicy", "Awake", "StartMenu", "Sandbox"]})");
       },
       "cannot load scene 'Game': Scene 'Game' is not in the build"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path content = fs::path(::testing::TempDir()) / "orbek-damaged-content";
    fs::remove_all(content);
    fs::copy(ORBEK_CONTENT_DIR, content, fs::copy_options::recursive);
    const std::string good = contentOf(content / c.file);
    std::ofstream(content / c.file, std::ios::binary | std::ios::trunc) << c.damage(good);
    AppOptions options;
    options.headless = true;
    options.autopilot = true;
    options.seconds = 60.0;
    options.contentDir = content;
    fs::remove_all(fs::path(::testing::TempDir()) / "orbek-app-data");  // from the consent on
    RunResult r = run(options);
    EXPECT_EQ(r.code, 1) << r.out;
    EXPECT_NE(r.err.find("orbek: " + c.says), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("; the game cannot go on"), std::string::npos) << r.err;
    EXPECT_EQ(r.out.find("did not end"), std::string::npos) << r.out;
  }
}

// The picture of a headless run must show the scene, not only the sky's clear colour.
TEST(GameAppTest, AHeadlessScreenshotShowsTheScene) {
  const auto shot = std::filesystem::path(::testing::TempDir()) / "orbek-headless-shot.png";
  std::filesystem::remove(shot);
  AppOptions options = headless(2);
  options.scene = "Sandbox";  // the first scene fades in from black
  options.screenshot = shot;
  RunResult r = run(options);
  if (r.code != 0 && r.err.find("cannot draw the screenshot off screen") != std::string::npos)
    GTEST_SKIP() << "no GLES here: " << r.err;
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.out.find("orbek: drawing off screen for the screenshot"), std::string::npos) << r.out;

  const auto image = testing::PngImage::load(shot.string());
  std::filesystem::remove(shot);
  ASSERT_GT(image.width, 0);
  const Color32 sky = image.topDown.front();
  const auto unlikeSky = std::count_if(image.topDown.begin(), image.topDown.end(),
                                       [&](const Color32& c) { return !(c == sky); });
  EXPECT_GT(unlikeSky, static_cast<long>(image.topDown.size() / 4));
}

}  // namespace
}  // namespace orbek
