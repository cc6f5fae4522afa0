/*
 * Checks how a command line turns into either a filled AppOptions or an exit code. Each test hands
 * a list of words to the parse helper, which runs CommandLine::parse on two in-memory streams and
 * returns the result together with the text of both. A test first asks which alternative the
 * result holds and then reads it: options for an accepted line, 0 for --help,
 * CommandLine::kUsageError with a reason on the error stream for a refusal. Refusals stand in
 * tables, so a further one needs only a row.
 */
#include "CommandLine.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

namespace orbek {
namespace {

// The result holds exactly one of the two: options to run with, or the code to exit with at once.
// The texts are copies, so they outlive the streams they were written to.
struct Parsed {
  std::variant<AppOptions, int> result;
  std::string out;
  std::string err;
};

// The list starts with the first option, without the program's name; an empty list is therefore a
// start with no arguments.
Parsed parse(std::vector<std::string> args) {
  std::ostringstream out, err;
  auto result = CommandLine::parse(args, out, err);
  return {result, out.str(), err.str()};
}

TEST(CommandLineTest, DefaultsWithNoArguments) {
  Parsed p = parse({});
  // ASSERT ends the test here on a mismatch; going on would make std::get throw for the
  // alternative that is not held.
  ASSERT_TRUE(std::holds_alternative<AppOptions>(p.result));
  const auto& o = std::get<AppOptions>(p.result);
  EXPECT_EQ(o.tracker, TrackerSource::None);
  EXPECT_FALSE(o.headless);
  EXPECT_FALSE(o.autopilot);
  EXPECT_EQ(o.runs, 1);
  // Empty rather than 0, because 0 is a number of frames that can be asked for: --steps 0 is
  // accepted further down.
  EXPECT_FALSE(o.steps.has_value());
  EXPECT_EQ(o.width, 1280);
  EXPECT_EQ(o.height, 720);
  EXPECT_TRUE(o.stereo);
  // Stereo is true both by default and when asked for, so this flag alone tells a chosen view from
  // the default one.
  EXPECT_FALSE(o.viewGiven);
  EXPECT_EQ(o.platform, HeadsetPlatform::CardBoard);
}

TEST(CommandLineTest, ReadsEveryOption) {
  // Some of these words depend on others: --runs needs --autopilot, --at-step needs --screenshot,
  // and --record needs a tracker that gives frames. Taking one away can get the whole line
  // refused. --sim-sensor cannot join them, as it needs --tracker sim and this line replays a
  // file.
  Parsed p = parse({"--scene",
                    "Sandbox",
                    "--headless",
                    "--autopilot",
                    "--runs",
                    "4",
                    "--steps",
                    "30",
                    "--seconds",
                    "2.5",
                    "--seed",
                    "7",
                    "--data-dir",
                    "/tmp/d",
                    "--tracker",
                    "replay:/tmp/s.orbt",
                    "--record",
                    "/tmp/r.orbt",
                    "--tracker-init-fail",
                    "3",
                    "--screenshot",
                    "/tmp/a.png",
                    "--at-step",
                    "5",
                    "--width",
                    "640",
                    "--height",
                    "480",
                    "--fullscreen",
                    "--view",
                    "single",
                    "--platform",
                    "oculus"});
  ASSERT_TRUE(std::holds_alternative<AppOptions>(p.result)) << p.err;
  const auto& o = std::get<AppOptions>(p.result);
  EXPECT_EQ(o.scene, "Sandbox");
  EXPECT_TRUE(o.headless);
  EXPECT_TRUE(o.autopilot);
  EXPECT_EQ(o.runs, 4);
  // An optional compared with a plain number is unequal when empty, so this also proves that the
  // value was set.
  EXPECT_EQ(o.steps, 30);
  EXPECT_DOUBLE_EQ(*o.seconds, 2.5);
  EXPECT_EQ(o.seed, 7u);
  EXPECT_EQ(o.dataDir, "/tmp/d");
  // One word fills two fields: the part before the colon picks the source, the rest is the path.
  EXPECT_EQ(o.tracker, TrackerSource::Replay);
  EXPECT_EQ(o.replayFile, "/tmp/s.orbt");
  EXPECT_EQ(o.recordFile, "/tmp/r.orbt");
  EXPECT_EQ(o.trackerInitFail, 3);
  EXPECT_EQ(o.screenshot, "/tmp/a.png");
  EXPECT_EQ(o.screenshotStep, 5);
  EXPECT_EQ(o.width, 640);
  EXPECT_EQ(o.height, 480);
  EXPECT_TRUE(o.fullscreen);
  EXPECT_FALSE(o.stereo);
  EXPECT_TRUE(o.viewGiven);
  EXPECT_EQ(o.platform, HeadsetPlatform::Oculus);
}

TEST(CommandLineTest, HelpListsOptionsAndDesktopControls) {
  Parsed p = parse({"--help"});
  ASSERT_TRUE(std::holds_alternative<int>(p.result));
  // Help also gives an exit code instead of options, but 0, and its text goes to the output
  // stream.
  EXPECT_EQ(std::get<int>(p.result), 0);
  for (const char* text :
       {"--scene", "--autopilot", "--runs", "--tracker", "--screenshot", "--at-step",
        "Desktop controls", "--platform", "cardboard or oculus (default: cardboard)", "--viewer",
        "none, cardboard-v1, cardboard-v2, or a JSON FILE"})
    EXPECT_NE(p.out.find(text), std::string::npos) << text;
}

TEST(CommandLineTest, AViewerIsNamedOrReadFromAFile) {
  Parsed named = parse({"--viewer", "cardboard-v2"});
  ASSERT_TRUE(std::holds_alternative<AppOptions>(named.result)) << named.err;
  ASSERT_TRUE(std::get<AppOptions>(named.result).viewer);
  EXPECT_EQ(std::get<AppOptions>(named.result).viewer->name, "cardboard-v2");
  EXPECT_FALSE(std::get<AppOptions>(parse({}).result).viewer);

  const auto file = std::filesystem::path(::testing::TempDir()) / "orbek-own-viewer.json";
  // The unnamed stream is destroyed at the end of the statement, which writes out and closes the
  // file before parse opens it.
  std::ofstream(file) << R"({"name": "own", "k1": 0.25, "k2": 0.05})";
  Parsed read = parse({"--viewer", file.string()});
  ASSERT_TRUE(std::holds_alternative<AppOptions>(read.result)) << read.err;
  EXPECT_FLOAT_EQ(std::get<AppOptions>(read.result).viewer->k1, 0.25f);

  // Opening the same path again empties it first, so only the text with the wrong type for k1 is
  // left.
  std::ofstream(file) << R"({"name": "own", "k1": "strong"})";
  Parsed wrong = parse({"--viewer", file.string()});
  ASSERT_TRUE(std::holds_alternative<int>(wrong.result));
  EXPECT_NE(wrong.err.find("\"k1\" must be a number"), std::string::npos) << wrong.err;
  std::filesystem::remove(file);
}

TEST(CommandLineTest, WrongOptionsExitWithTwoAndSayWhy) {
  // Each row should fail for one reason only. The bad counts come with --autopilot for that:
  // without it they could be refused for its absence, as the good count 3 is in the row before
  // them.
  const std::vector<std::vector<std::string>> cases = {
      {"--no-such-option"},
      {"--steps", "many"},
      {"--steps", "-3"},
      {"--seconds", "0"},
      {"--tracker", "quibbler"},
      {"--tracker", "replay:"},
      {"--tracker-init-fail", "5"},
      {"--at-step", "4"},  // without --screenshot
      {"--width", "10"},
      {"--view", "triple"},
      {"--platform", "gear"},
      {"--viewer", "cardboard-v9"},  // neither a viewer's name nor a file
      {"--scene"},
      {"--runs", "3"},  // without --autopilot
      {"--autopilot", "--runs", "0"},
      {"--autopilot", "--runs", "many"},
  };
  for (const auto& args : cases) {
    Parsed p = parse(args);
    ASSERT_TRUE(std::holds_alternative<int>(p.result)) << args[0];
    EXPECT_EQ(std::get<int>(p.result), CommandLine::kUsageError) << args[0];
    EXPECT_NE(p.err.find("orbek: "), std::string::npos) << args[0];
  }
}

// Numbers that cannot be a count or a length are refused, and the message stays one short
// line that names the limit as a person writes it.
TEST(CommandLineTest, NumbersOutOfRangeAreRefusedWithAReadableReason) {
  // Here the message is the whole first line of the error text, not just a part of it.
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  // The edges differ by option: --seconds must be above 0, while --steps may be 0. 1e400 is too
  // large for a double and is refused like inf. 18446744073709551616 is 2 to the 64th, too large
  // even for an unsigned 64-bit number, yet the message still names the signed limit.
  const Case cases[] = {
      {{"--seconds", "nan"}, "orbek: --seconds: must be a number, not 'nan'"},
      {{"--seconds", "inf"}, "orbek: --seconds: must be a finite number, not 'inf'"},
      {{"--seconds", "-inf"}, "orbek: --seconds: must be a finite number, not '-inf'"},
      {{"--seconds", "1e400"}, "orbek: --seconds: must be a finite number, not '1e400'"},
      {{"--seconds", "-1"}, "orbek: --seconds: must be more than 0, not '-1'"},
      {{"--seconds", "0"}, "orbek: --seconds: must be more than 0, not '0'"},
      {{"--seconds", "ten"}, "orbek: --seconds: must be a number, not 'ten'"},
      {{"--steps", "-3"}, "orbek: --steps: must be at least 0, not '-3'"},
      {{"--steps", "0x10"}, "orbek: --steps: must be a whole number of frames, not '0x10'"},
      {{"--steps", "1e3"}, "orbek: --steps: must be a whole number of frames, not '1e3'"},
      {{"--steps", "18446744073709551616"},
       "orbek: --steps: must be at most 9223372036854775807, not '18446744073709551616'"},
      {{"--screenshot", "s.png", "--at-step", "0x10"},
       "orbek: --at-step: must be a whole number of frames, not '0x10'"},
      {{"--record", "r.orbtrk"},
       "orbek: --record: records the body tracker's frames: choose one with --tracker sim or "
       "--tracker replay:FILE"},
      {{"--tracker", "none", "--record", "r.orbtrk"},
       "orbek: --record: records the body tracker's frames: choose one with --tracker sim or "
       "--tracker replay:FILE"},
      {{"--screenshot", "s.png", "--at-step", "0"},
       "orbek: --at-step: must be more than 0, not '0'"},
  };
  for (const Case& c : cases) {
    Parsed p = parse(c.args);
    ASSERT_TRUE(std::holds_alternative<int>(p.result)) << c.message;
    EXPECT_EQ(std::get<int>(p.result), CommandLine::kUsageError) << c.message;
    // Cuts at the first line break, or takes everything if there is none; later lines are not
    // compared.
    EXPECT_EQ(p.err.substr(0, p.err.find('\n')), c.message);
  }
  // The accepted side of the same limits: a fraction of a second, no frames at all, and the
  // largest count.
  Parsed fine = parse({"--seconds", "0.5", "--steps", "0"});
  ASSERT_TRUE(std::holds_alternative<AppOptions>(fine.result)) << fine.err;
  EXPECT_DOUBLE_EQ(*std::get<AppOptions>(fine.result).seconds, 0.5);
  Parsed largest = parse({"--steps", "9223372036854775807"});
  ASSERT_TRUE(std::holds_alternative<AppOptions>(largest.result)) << largest.err;
  EXPECT_EQ(std::get<AppOptions>(largest.result).steps, INT64_MAX);
}

TEST(CommandLineTest, HelpHasOneHeadingForTheSimulatedPersonsKeys) {
  Parsed p = parse({"--help"});
  size_t headings = 0;
  // Each search starts one character after the last match, so no heading is counted twice and the
  // loop ends at npos.
  for (size_t at = p.out.find("(--tracker sim):"); at != std::string::npos;
       at = p.out.find("(--tracker sim):", at + 1))
    ++headings;
  EXPECT_EQ(headings, 1u) << p.out;
}

// --sim-sensor places the simulated sensor; anything else is refused with the reason.
TEST(CommandLineTest, TheSimulatedSensorsPlacementIsReadOrRefusedWithTheReason) {
  // The word splits at the comma: 1.3 is the height and 10 the pitch.
  Parsed p = parse({"--tracker", "sim", "--sim-sensor", "1.3,10"});
  ASSERT_TRUE(std::holds_alternative<AppOptions>(p.result)) << p.err;
  const auto& placed = std::get<AppOptions>(p.result).simSensor;
  ASSERT_TRUE(placed.has_value());
  EXPECT_FLOAT_EQ(placed->height, 1.3f);
  EXPECT_FLOAT_EQ(placed->pitch, 10.0f);
  EXPECT_FALSE(std::get<AppOptions>(parse({"--tracker", "sim"}).result).simSensor.has_value());

  // The rows go from wrong form, through values outside the limits (0.1 is under 0.2, 9 over 2.5,
  // 90 over 45), to a well-formed placement without the simulated tracker. Note that nan counts as
  // wrong form, not as out of range.
  struct Case {
    std::vector<std::string> args;
    const char* says;
  } cases[] = {
      {{"--tracker", "sim", "--sim-sensor", "1.3"}, "must be HEIGHT,PITCH"},
      {{"--tracker", "sim", "--sim-sensor", "1.3,"}, "must be HEIGHT,PITCH"},
      {{"--tracker", "sim", "--sim-sensor", "high,10"}, "must be HEIGHT,PITCH"},
      {{"--tracker", "sim", "--sim-sensor", "1.3,10,2"}, "must be HEIGHT,PITCH"},
      {{"--tracker", "sim", "--sim-sensor", "nan,10"}, "must be HEIGHT,PITCH"},
      {{"--tracker", "sim", "--sim-sensor", "0.1,10"}, "the height must be from 0.2 to 2.5 m"},
      {{"--tracker", "sim", "--sim-sensor", "9,10"}, "the height must be from 0.2 to 2.5 m"},
      {{"--tracker", "sim", "--sim-sensor", "1.3,90"}, "the pitch must be from -45 to 45"},
      {{"--sim-sensor", "1.3,10"}, "it needs --tracker sim"},
      {{"--tracker", "replay:x.orbtrk", "--sim-sensor", "1.3,10"}, "it needs --tracker sim"},
  };
  for (const Case& c : cases) {
    // The last word is the trace because most rows begin with the same --tracker; the two final
    // rows share theirs.
    SCOPED_TRACE(c.args.back());
    Parsed bad = parse(c.args);
    ASSERT_TRUE(std::holds_alternative<int>(bad.result));
    EXPECT_EQ(std::get<int>(bad.result), CommandLine::kUsageError);
    // The option's name and the reason are looked for separately, which leaves the wording between
    // them free.
    EXPECT_NE(bad.err.find("--sim-sensor"), std::string::npos) << bad.err;
    EXPECT_NE(bad.err.find(c.says), std::string::npos) << bad.err;
  }
}

}  // namespace
}  // namespace orbek
