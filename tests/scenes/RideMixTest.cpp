// The ride's mix as a player hears it: the Game scene ridden by the autopilot from its start
// to the end of the run, every frame's sound rendered through OpenAL's loopback device. The
// music, the ride's hum, the sirens, rotors and shots together stay under full scale.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Autopilot.h"
#include "LaunchFixture.h"
#include "platform/app/Application.h"
#include "platform/app/Preferences.h"
#include "platform/audio/OpenAlAudioDevice.h"
#include "platform/core/Random.h"

namespace orbek {
namespace {

using testing::Launch;

// The ride lasts about a minute of game time; a little more is the limit.
constexpr int kRideFrames = 4800;
// The loudest sample a 16-bit output holds: anything at or past it is clipped there.
constexpr float kFullScale = 32767.0f / 32768.0f;

struct MixFigures {
  size_t samples = 0;
  size_t atFullScale = 0;
  float peak = 0.0f;
  int frames = 0;

  double clippedPercent() const { return samples ? 100.0 * atFullScale / samples : 0.0; }
  double peakDecibels() const { return 20.0 * std::log10(std::max(peak, 1e-9f)); }
};

MixFigures rideAndListen(Launch::Sound sound) {
  const auto folder = std::filesystem::path(::testing::TempDir()) / "orbek-ride-mix";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  Application::setDataFolder(folder);
  Preferences::load();
  Random::setSeed(1);
  Launch game("none", HeadsetPlatform::CardBoard, sound);
  Autopilot pilot(*game.engine, nullptr);
  EXPECT_TRUE(game.load(Autopilot::kGameScene));
  auto* device = dynamic_cast<OpenAlAudioDevice*>(&game.engine->system<AudioSystem>().device());
  EXPECT_NE(device, nullptr) << "OpenAL's loopback device did not open";
  MixFigures figures;
  if (device == nullptr)
    return figures;
  const auto samplesPerFrame =
      static_cast<size_t>(std::lround(Launch::kFrame * device->frequency()));
  std::vector<float> mix(samplesPerFrame * 2);
  while (pilot.outcome() == Autopilot::Outcome::None && figures.frames < kRideFrames) {
    pilot.beforeFrame(Launch::kFrame);
    game.engine->advanceFrame(Launch::kFrame);
    pilot.afterFrame();
    device->render(mix);
    for (float s : mix) {
      figures.peak = std::max(figures.peak, std::abs(s));
      figures.atFullScale += std::abs(s) >= kFullScale;
    }
    figures.samples += mix.size();
    ++figures.frames;
  }
  EXPECT_EQ(game.sceneName(), Autopilot::kGameScene);
  return figures;
}

TEST(RideMix, StaysUnderFullScaleThroughARide) {
  const MixFigures mix = rideAndListen(Launch::Sound::Loopback);
  std::cout << "[ figures ] ride of " << mix.frames << " frames: " << mix.atFullScale << " of "
            << mix.samples << " samples at full scale (" << mix.clippedPercent() << " %), peak "
            << mix.peakDecibels() << " dBFS\n";
  EXPECT_GT(mix.frames, 1800) << "the ride ended in its first half minute";
  EXPECT_GT(mix.peak, 0.05f) << "the ride is heard";
  EXPECT_EQ(mix.atFullScale, 0u);
}

}  // namespace
}  // namespace orbek
