#include "CommandLine.h"

#include <sstream>

#include <gtest/gtest.h>

namespace orbek {
namespace {

struct Parsed {
  std::variant<AppOptions, int> result;
  std::string out;
  std::string err;
};

Parsed parse(std::vector<std::string> args) {
  std::ostringstream out, err;
  auto result = CommandLine::parse(args, out, err);
  return {result, out.str(), err.str()};
}

TEST(CommandLineTest, DefaultsWithNoArguments) {
  Parsed p = parse({});
  ASSERT_TRUE(std::holds_alternative<AppOptions>(p.result));
  const auto& o = std::get<AppOptions>(p.result);
  EXPECT_EQ(o.tracker, TrackerSource::None);
  EXPECT_FALSE(o.headless);
  EXPECT_FALSE(o.autopilot);
  EXPECT_EQ(o.runs, 1);
  EXPECT_FALSE(o.steps.has_value());
  EXPECT_EQ(o.width, 1280);
  EXPECT_EQ(o.height, 720);
  EXPECT_TRUE(o.stereo);
  EXPECT_FALSE(o.viewGiven);
  EXPECT_EQ(o.platform, HeadsetPlatform::CardBoard);
}

TEST(CommandLineTest, ReadsEveryOption) {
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
  EXPECT_EQ(o.steps, 30);
  EXPECT_DOUBLE_EQ(*o.seconds, 2.5);
  EXPECT_EQ(o.seed, 7u);
  EXPECT_EQ(o.dataDir, "/tmp/d");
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
  EXPECT_EQ(std::get<int>(p.result), 0);
  for (const char* text :
       {"--scene", "--autopilot", "--runs", "--tracker", "--screenshot", "--at-step",
        "Desktop controls", "--platform", "cardboard or oculus (default: cardboard)"})
    EXPECT_NE(p.out.find(text), std::string::npos) << text;
}

TEST(CommandLineTest, WrongOptionsExitWithTwoAndSayWhy) {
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
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  const Case cases[] = {
      {{"--seconds", "nan"}, "orbek: --seconds: must be a number, not 'nan'"},
      {{"--seconds", "inf"}, "orbek: --seconds: must be a finite number, not 'inf'"},
      {{"--seconds", "-inf"}, "orbek: --seconds: must be a finite number, not '-inf'"},
      {{"--seconds", "1e400"}, "orbek: --seconds: must be a finite number, not '1e400'"},
      {{"--seconds", "-1"}, "orbek: --seconds: must be more than 0, not '-1'"},
      {{"--seconds", "0"}, "orbek: --seconds: must be more than 0, not '0'"},
      {{"--seconds", "ten"}, "orbek: --seconds: must be a number, not 'ten'"},
      {{"--steps", "-3"}, "orbek: --steps: must be at least 0, not '-3'"},
      {{"--screenshot", "s.png", "--at-step", "0"},
       "orbek: --at-step: must be more than 0, not '0'"},
  };
  for (const Case& c : cases) {
    Parsed p = parse(c.args);
    ASSERT_TRUE(std::holds_alternative<int>(p.result)) << c.message;
    EXPECT_EQ(std::get<int>(p.result), CommandLine::kUsageError) << c.message;
    EXPECT_EQ(p.err.substr(0, p.err.find('\n')), c.message);
  }
  Parsed fine = parse({"--seconds", "0.5", "--steps", "0"});
  ASSERT_TRUE(std::holds_alternative<AppOptions>(fine.result)) << fine.err;
  EXPECT_DOUBLE_EQ(*std::get<AppOptions>(fine.result).seconds, 0.5);
}

TEST(CommandLineTest, HelpHasOneHeadingForTheSimulatedPersonsKeys) {
  Parsed p = parse({"--help"});
  size_t headings = 0;
  for (size_t at = p.out.find("(--tracker sim):"); at != std::string::npos;
       at = p.out.find("(--tracker sim):", at + 1))
    ++headings;
  EXPECT_EQ(headings, 1u) << p.out;
}

}  // namespace
}  // namespace orbek
