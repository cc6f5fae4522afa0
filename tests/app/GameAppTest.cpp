#include "GameApp.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>

#include <unistd.h>

#include <gtest/gtest.h>

#include "LogCapture.h"
#include "ViewerChoice.h"
#include "platform/app/DataFolderLock.h"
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

// A data folder of the test's own: ctest runs tests side by side, and a game holds its folder.
std::filesystem::path testDataFolder() {
  // Of this process too: the dev and release builds' runs of a test may overlap.
  return std::filesystem::path(::testing::TempDir()) /
         (std::string("orbek-app-data-") +
          ::testing::UnitTest::GetInstance()->current_test_info()->name() + "-" +
          std::to_string(::getpid()));
}

RunResult run(AppOptions options) {
  if (options.dataDir.empty())
    options.dataDir = testDataFolder();
  std::ostringstream out, err;
  GameApp app(std::move(options), out, err);
  const int code = app.run();
  return {code, out.str(), err.str()};
}

// The step count is what ends such a run, so a test cannot hang on a game that would otherwise go
// on.
AppOptions headless(int64_t steps) {
  AppOptions options;
  options.headless = true;
  options.steps = steps;
  return options;
}

TEST(GameAppTest, HeadlessRunSaysSoFirstAndStopsAfterTheAskedFrames) {
  RunResult r = run(headless(30));
  ASSERT_EQ(r.code, 0) << r.err;
  // rfind with position 0 matches only at the very start of the text, which is how the notice is
  // shown to come first.
  EXPECT_EQ(r.out.rfind("orbek: running the headless simulation", 0), 0u) << r.out;
  EXPECT_NE(r.out.find("orbek: 30 frames"), std::string::npos) << r.out;
  // The clock is static and can still be read after run() has destroyed the app.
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
  // The shorter text is the start of the full notice. Looking for it too makes the quiet cases
  // fail on a notice with any other scene name or ending.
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
  // The order of the cases matters, since each starts from the mode the one before stored. The
  // first stores 0 and the second, without --view, leaves it at 0 although its stereo is true. The
  // third stores 1 and the fourth leaves it at 1 although its stereo is false.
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
    // Reading the preferences again checks what the run saved, not what it left in memory. The
    // fallback of -1 tells a missing key from a stored 0.
    Preferences::load();
    EXPECT_EQ(Preferences::getInt(ORBEKData::kVRModeKey, -1), c.stored);
  }
}

// A second game on the folder another game holds reads the stored values and saves nothing,
// so neither loses the other's records; once the folder is free again, the game saves.
TEST(GameAppTest, ASecondGameOnAHeldDataFolderSaysSoAndSavesNothing) {
  const std::filesystem::path folder = testDataFolder();
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  const std::filesystem::path stored = folder / Preferences::kFileName;
  std::ofstream(stored) << R"({"VRMode": 1, "Final_Game": 5})";
  AppOptions options = headless(2);
  options.scene = "Game";
  options.viewGiven = true;  // --view single: stored at once, as the menu's button would
  options.stereo = false;
  options.dataDir = folder;
  const std::string notice = "orbek: another game is using the data folder " + folder.string() +
                             "; playing without saving";
  {
    DataFolderLock otherGame(folder);
    ASSERT_TRUE(otherGame.held()) << otherGame.problem();
    RunResult r = run(options);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, notice + "\n");
    EXPECT_EQ(Preferences::getInt("Final_Game"), 5);  // read all the same
    Preferences::load();
    EXPECT_EQ(Preferences::getInt(ORBEKData::kVRModeKey), 1);
  }
  RunResult r = run(options);
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.err.find(notice), std::string::npos) << r.err;
  Preferences::load();
  EXPECT_EQ(Preferences::getInt(ORBEKData::kVRModeKey), 0);
  std::filesystem::remove_all(folder);
}

// A data folder that is a file is said once, at start-up; the saves of the run say nothing.
TEST(GameAppTest, ADataFolderThatIsAFileIsSaidOnceAtStartUp) {
  const std::filesystem::path notAFolder = testDataFolder();
  std::filesystem::remove_all(notAFolder);
  std::ofstream(notAFolder) << "x";
  AppOptions options = headless(2);
  options.scene = "Game";
  options.viewGiven = true;
  options.stereo = false;
  options.dataDir = notAFolder;
  testing::LogCapture log;
  RunResult r = run(options);
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.err, "orbek: the data folder " + notAFolder.string() +
                       " is a file, not a folder; playing without saving\n");
  for (const std::string& line : log.lines())
    EXPECT_EQ(line.find("Cannot save"), std::string::npos) << line;
  EXPECT_EQ(Preferences::getInt(ORBEKData::kVRModeKey), 0);  // kept for this run
  std::filesystem::remove(notAFolder);
}

TEST(GameAppTest, TheViewerAskedForIsKeptForLaterRunsAndAnOwnViewerIsCopied) {
  const auto data = testDataFolder();
  std::filesystem::remove_all(data);
  std::string error;
  const auto own = ViewerProfile::fromJson(R"({"name": "own", "k1": 0.3, "k2": 0.1})", error);
  ASSERT_TRUE(own) << error;
  struct Step {
    std::optional<ViewerProfile> asked;
    int stored;
  } steps[] = {{*ViewerProfile::findShipped("cardboard-v1"), 1},
               {std::nullopt, 1},
               {*own, -1},
               {std::nullopt, -1},
               {ViewerProfile::shipped().front(), 0}};
  for (const Step& step : steps) {
    SCOPED_TRACE(step.asked ? "--viewer " + step.asked->name : "no --viewer");
    AppOptions options = headless(1);
    options.viewer = step.asked;
    RunResult r = run(options);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err.find("viewer"), std::string::npos) << r.err;
    Preferences::load();
    EXPECT_EQ(Preferences::getInt(ViewerChoice::kViewerKey, 99), step.stored);
  }
  const auto kept = ViewerProfile::readFile(data / ViewerChoice::kOwnViewerFile, error);
  ASSERT_TRUE(kept) << error;
  EXPECT_EQ(kept->toJson(), own->toJson());

  // A stored viewer file gone bad: one line says so, and the run draws for no lens.
  Preferences::setInt(ViewerChoice::kViewerKey, -1);
  Preferences::save();
  std::ofstream(data / ViewerChoice::kOwnViewerFile) << "{";
  RunResult r = run(headless(1));
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.err.find("the stored viewer cannot be read"), std::string::npos) << r.err;
  std::filesystem::remove_all(data);
}

// Cut short before any run could end, the autopilot still says how far it came.
TEST(GameAppTest, AnAutopilotRunCutShortSaysSoWithItsSummary) {
  // These 40 frames hold 33 physics steps, as the summary below says, because physics does not
  // advance once per frame. The cut still counts as a normal end, with code 0.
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

// The simulated sensor placed on the command line is where the autopilot's calibration finds it.
TEST(GameAppTest, TheAutopilotSaysWhereTheCalibrationPlacedTheSimulatedSensor) {
  AppOptions options = headless(300);
  options.autopilot = true;
  options.tracker = TrackerSource::Simulated;
  options.simSensor = SimSensorPlacement{1.3f, 10.0f};
  RunResult r = run(options);
  ASSERT_EQ(r.code, 0) << r.err;
  const std::string line = "orbek: autopilot: calibrated: floor height ";
  const size_t at = r.out.find(line);
  ASSERT_NE(at, std::string::npos) << r.out;
  float height = 0.0f;
  float pitch = 0.0f;
  ASSERT_EQ(std::sscanf(r.out.c_str() + at + line.size(), "%f m, pitch %f deg", &height, &pitch), 2)
      << r.out.substr(at);
  EXPECT_NEAR(height, 1.3f, 0.02f);
  EXPECT_NEAR(pitch, 10.0f, 1.5f);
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
  // The temporary stream closes at the end of this statement, so the text is on disk before the
  // game opens the file.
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
  // The last case is completed in place, on top of the plain headless options it was pushed with.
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
  // Leftovers of an earlier run have to go first: copying the file and making the links fail when
  // the target already exists.
  fs::remove_all(folder);
  fs::create_directories(folder / "sub");
  const fs::path session = folder / "s.orbtrk";
  fs::copy_file(fs::path(ORBEK_TEST_DATA) / "sim-session.orbtrk", session);
  fs::create_symlink(session, folder / "link.orbtrk");
  // A hard link is a second name for the same file with no path leading back to the first, so
  // comparing resolved paths would not reveal it.
  fs::create_hard_link(session, folder / "hard.orbtrk");
  const std::string original = contentOf(session);

  // Besides the plain path, these reach the recording through a parent step, a dot, a symbolic
  // link and a hard link. The 'sub' folder was made so that the parent step resolves on disk.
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
    // The message shows the path as the option gave it, not the one it resolves to.
    EXPECT_NE(r.err.find("orbek: will not record onto " + record.string() +
                         ": it is the recording being replayed"),
              std::string::npos)
        << r.err;
    EXPECT_EQ(contentOf(session), original);
  }

  // The other side of the rule: replaying through the link while recording to a new file in the
  // same folder is allowed.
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
  // The file is valid JSON and fails only on the component's type. No scene is named in the
  // options, so the run gets here through build.json.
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
  // A picture left by an earlier run must not pass for this one.
  std::filesystem::remove(shot);
  AppOptions options = headless(2);
  options.scene = "Sandbox";  // the first scene fades in from black
  options.screenshot = shot;
  RunResult r = run(options);
  // Only a machine that cannot draw off screen skips the test; any other failure is caught by the
  // check below.
  if (r.code != 0 && r.err.find("cannot draw the screenshot off screen") != std::string::npos)
    GTEST_SKIP() << "no GLES here: " << r.err;
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.out.find("orbek: drawing off screen for the screenshot"), std::string::npos) << r.out;

  const auto image = testing::PngImage::load(shot.string());
  std::filesystem::remove(shot);
  // An empty image has no first pixel, so this must hold before front() is called.
  ASSERT_GT(image.width, 0);
  const Color32 sky = image.topDown.front();
  const auto unlikeSky = std::count_if(image.topDown.begin(), image.topDown.end(),
                                       [&](const Color32& c) { return !(c == sky); });
  // More than a quarter of the pixels must differ from the first one, which is taken as sky. A
  // picture of 1280 by 720, for example, has 921,600 pixels and needs more than 230,400 unlike it.
  EXPECT_GT(unlikeSky, static_cast<long>(image.topDown.size() / 4));
}

// A screenshot into a folder that is not there makes the folder, and the run says so.
TEST(GameAppTest, AScreenshotIntoAMissingFolderMakesItAndSaysSo) {
  const auto folder = std::filesystem::path(::testing::TempDir()) / "orbek-new-shots" / "today";
  std::filesystem::remove_all(folder.parent_path());
  AppOptions options = headless(2);
  options.scene = "Sandbox";
  options.screenshot = folder / "shot.png";
  RunResult r = run(options);
  if (r.code != 0 && r.err.find("cannot draw the screenshot off screen") != std::string::npos)
    GTEST_SKIP() << "no GLES here: " << r.err;
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_TRUE(std::filesystem::is_regular_file(folder / "shot.png"));
  EXPECT_NE(r.out.find("orbek: made the folder " + folder.string() + " for the screenshot"),
            std::string::npos)
      << r.out;
  // Into a folder that exists, nothing is said about folders.
  r = run(options);
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.out.find("made the folder"), std::string::npos) << r.out;
  std::filesystem::remove_all(folder.parent_path());
}

}  // namespace
}  // namespace orbek
