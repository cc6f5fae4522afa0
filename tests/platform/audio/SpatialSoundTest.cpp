/*
 * Plays generated noise, a tone and a rotor loop through OpenAL's loopback device and measures
 * what reaches each ear: level, delay and pitch. The fixture has a new engine for each test, with
 * the listener on one object and a looping source on another; a test places or moves the source,
 * runs frames and compares the two recorded channels. Each frame is advanced before its samples
 * are rendered, so the recording follows the scene step by step.
 */
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iostream>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/OpenAlAudioDevice.h"
#include "platform/audio/SoundBank.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Node.h"
#include "platform/scene/SceneObject.h"

namespace orbek {
namespace {

constexpr int kRate = OpenAlAudioDevice::kFrequency;
constexpr float kFrame = 1.0f / 60.0f;

// White noise, the same every run: every frequency at once, so both the level and the delay
// between the ears show.
std::shared_ptr<const AudioClip> noise(double seconds) {
  std::vector<float> samples(static_cast<size_t>(seconds * kRate));
  uint32_t state = 12345u;
  for (float& s : samples) {
    state = state * 1664525u + 1013904223u;
    // Dropping the low 8 bits leaves 0 to 16777215, which a float holds exactly. Dividing by
    // 8388608 and subtracting 1 maps that to -1 up to just under 1, so the samples stay within a
    // quarter of full scale.
    s = 0.25f * (static_cast<float>(state >> 8) / 8388608.0f - 1.0f);
  }
  return std::make_shared<const AudioClip>("noise", kRate, 1, std::move(samples));
}

// The phase is worked out anew from the sample's index, so no rounding error builds up. The source
// loops its clip, so a whole number of cycles is needed for a seam without a jump: 1000 Hz for 1
// second gives 1000.
std::shared_ptr<const AudioClip> tone(double hertz, double seconds) {
  std::vector<float> samples(static_cast<size_t>(seconds * kRate));
  for (size_t i = 0; i < samples.size(); ++i)
    samples[i] = 0.25f * static_cast<float>(std::sin(2.0 * std::numbers::pi * hertz * i / kRate));
  return std::make_shared<const AudioClip>("tone", kRate, 1, std::move(samples));
}

struct Ears {
  std::vector<float> left;
  std::vector<float> right;
};

// Sum of squares over samples [from, to). An end past the channel is cut back to its size, so the
// default takes it all; an empty range gives 0.
double energy(const std::vector<float>& channel, size_t from = 0, size_t to = SIZE_MAX) {
  double sum = 0.0;
  for (size_t i = from; i < std::min(to, channel.size()); ++i)
    sum += static_cast<double>(channel[i]) * channel[i];
  return sum;
}

// Takes a ratio of energies, hence 10 and not 20: ten times the energy is 10 dB, half of it about
// -3 dB.
double decibels(double ratio) {
  return 10.0 * std::log10(ratio);
}

// How much later the left ear hears what the right hears, in seconds (negative: earlier),
// from the peak of their cross-correlation within 1.5 ms.
double leftLagSeconds(const Ears& ears) {
  const int maxLag = static_cast<int>(0.0015 * kRate);
  const int n = static_cast<int>(std::min(ears.left.size(), ears.right.size()));
  int best = 0;
  double bestSum = -1e300;
  for (int lag = -maxLag; lag <= maxLag; ++lag) {
    double sum = 0.0;
    // Leaving maxLag samples out at both ends keeps i + lag inside the channel and gives every lag
    // the same number of products, so the sums can be compared.
    for (int i = maxLag; i < n - maxLag; ++i)
      sum += static_cast<double>(ears.right[i]) * ears.left[i + lag];
    if (sum > bestSum) {
      bestSum = sum;
      best = lag;
    }
  }
  return static_cast<double>(best) / kRate;
}

// Frequency of a tone from its upward zero crossings, over samples [from, to).
double pitchOf(const std::vector<float>& s, size_t from, size_t to) {
  double first = -1.0, last = -1.0;
  int crossings = 0;
  for (size_t i = from + 1; i < to; ++i)
    if (s[i - 1] < 0.0f && s[i] >= 0.0f) {
      // A straight line between the two samples places the crossing: from -0.1 to 0.3 it lies 0.1
      // / 0.4 = 0.25 of a sample after i - 1.
      const double at = static_cast<double>(i - 1) + s[i - 1] / (s[i - 1] - s[i]);
      if (first < 0.0)
        first = at;
      else
        ++crossings;
      last = at;
    }
  // The first crossing only starts the measure, so crossings counts the whole periods between
  // first and last. With fewer than two crossings there is no period and the result is 0.
  return crossings > 0 ? crossings * kRate / (last - first) : 0.0;
}

// A listener at the origin facing +z (ahead), HRTF on, mixing through OpenAL's loopback
// device frame by frame as the engine runs.
class SpatialSound : public ::testing::Test {
 protected:
  void SetUp() override {
    // Loopback is chosen before the engine is asked for its audio system, so that the device
    // fetched below is one that render can be called on. A failed ASSERT here keeps the test body
    // from running.
    AudioSystem::useLoopbackDevice(true);
    audio = &engine.system<AudioSystem>();
    device = dynamic_cast<OpenAlAudioDevice*>(&audio->device());
    ASSERT_NE(device, nullptr) << "OpenAL's loopback device did not open";
    ASSERT_FALSE(device->hrtfName().empty()) << "no HRTF on the loopback device";
    head = &engine.createObject("head");
    head->addComponent<AudioListener>();
    speaker = &engine.createObject("speaker");
    source = speaker->addComponent<AudioSource>();
    source->setPlayOnAwake(false);
    source->setLoop(true);
    source->setSpace({1.0f, 1.0f, 500.0f, 1.0f});
    engine.advanceFrame(0.0f);
  }

  // Runs frames of kFrame for `seconds`, mixing each frame's sound; `move` places the speaker
  // before each frame from the time since the start.
  template <class Move>
  Ears listen(double seconds, Move move) {
    Ears ears;
    std::vector<float> mix;
    const int frames = static_cast<int>(std::lround(seconds / kFrame));
    const auto samplesPerFrame = static_cast<size_t>(std::lround(kFrame * kRate));
    for (int f = 0; f < frames; ++f) {
      // The move comes before the frame, so the sound rendered after it already has the speaker's
      // new place. The first call gets 0.
      move(f * kFrame);
      engine.advanceFrame(kFrame);
      mix.assign(samplesPerFrame * 2, 0.0f);
      device->render(mix);
      for (size_t i = 0; i < samplesPerFrame; ++i) {
        ears.left.push_back(mix[2 * i]);
        ears.right.push_back(mix[2 * i + 1]);
      }
    }
    return ears;
  }

  Ears listenAt(const glm::vec3& place, double seconds = 0.5) {
    speaker->node().setPosition(place);
    source->play();
    Ears ears = listen(seconds, [](double) {});
    source->stop();
    return ears;
  }

  // The later part of a recording, after the voice has settled in its place.
  static Ears settled(const Ears& ears) {
    const size_t skip = ears.left.size() / 5;
    return {std::vector<float>(ears.left.begin() + skip, ears.left.end()),
            std::vector<float>(ears.right.begin() + skip, ears.right.end())};
  }

  Engine engine;
  AudioSystem* audio = nullptr;
  OpenAlAudioDevice* device = nullptr;
  SceneObject* head = nullptr;
  SceneObject* speaker = nullptr;
  AudioSource* source = nullptr;
};

TEST_F(SpatialSound, ASoundToOneSideIsLouderAndEarlierAtThatEar) {
  struct Case {
    const char* name;
    float x;  // metres to the right
  };
  source->setClip(noise(1.0));
  std::cout << "[ figures ] HRTF \"" << device->hrtfName() << "\" on \"" << device->deviceName()
            << "\"\n";
  for (const Case& c : {Case{"right", 2.0f}, Case{"left", -2.0f}}) {
    SCOPED_TRACE(c.name);
    const Ears ears = settled(listenAt({c.x, 0.0f, 0.0f}));
    // Near over far for both sides, so one pair of limits serves: for the left the ratio is turned
    // over and the lag's sign reversed.
    const double nearOverFar = c.x > 0 ? decibels(energy(ears.right) / energy(ears.left))
                                       : decibels(energy(ears.left) / energy(ears.right));
    const double farEarLag = c.x > 0 ? leftLagSeconds(ears) : -leftLagSeconds(ears);
    std::cout << "[ figures ] source 90 degrees " << c.name << ": near ear +" << nearOverFar
              << " dB, far ear later by " << farEarLag * 1000.0 << " ms\n";
    EXPECT_GE(nearOverFar, 10.0);
    EXPECT_GE(farEarLag, 0.0005);
  }
}

TEST_F(SpatialSound, ASoundAheadIsBalanced) {
  source->setClip(noise(1.0));
  const Ears ears = settled(listenAt({0.0f, 0.0f, 2.0f}));
  const double balance = decibels(energy(ears.right) / energy(ears.left));
  std::cout << "[ figures ] source ahead: right - left " << balance << " dB\n";
  EXPECT_LE(std::abs(balance), 1.0);
}

TEST_F(SpatialSound, TheHeadTurnsTheSoundWithIt) {
  source->setClip(noise(1.0));
  head->node().setEulerAngles({0.0f, 90.0f, 0.0f});  // facing +x: a sound at +z is on the left
  const Ears ears = settled(listenAt({0.0f, 0.0f, 2.0f}));
  EXPECT_GE(decibels(energy(ears.left) / energy(ears.right)), 10.0);
}

TEST_F(SpatialSound, LoudnessFallsWithDistanceAsTheModelSays) {
  const SoundSpace space{1.0f, 2.0f, 40.0f, 1.0f};
  source->setSpace(space);
  source->setClip(noise(1.0));
  auto total = [](const Ears& e) { return energy(e.left) + energy(e.right); };
  const double reference = total(settled(listenAt({0.0f, 0.0f, space.minDistance})));
  for (float d : {1.0f, 3.0f, 6.0f, 12.0f, 40.0f, 80.0f}) {
    SCOPED_TRACE(d);
    const double measured = decibels(total(settled(listenAt({0.0f, 0.0f, d}))) / reference);
    // A gain works on amplitude, so it takes 20 where energies take 10: a gain of 0.5 is -6 dB, as
    // is a quarter of the energy. Measuring against minDistance relies on the model's gain being 1
    // there.
    const double model = 20.0 * std::log10(space.distanceGain(d));
    std::cout << "[ figures ] " << d << " m: " << measured << " dB, model " << model << " dB\n";
    EXPECT_NEAR(measured, model, 1.0);
  }
}

TEST_F(SpatialSound, HeadLockedSoundIgnoresTheObjectsPlace) {
  source->setSpace({});  // the default: head-locked
  source->setClip(noise(1.0));
  const Ears near = settled(listenAt({30.0f, 0.0f, 0.0f}));
  EXPECT_LE(std::abs(decibels(energy(near.right) / energy(near.left))), 1.0);
  const Ears far = settled(listenAt({0.0f, 0.0f, 300.0f}));
  EXPECT_NEAR(
      decibels((energy(far.left) + energy(far.right)) / (energy(near.left) + energy(near.right))),
      0.0, 1.0);
}

TEST_F(SpatialSound, APassingSoundsPitchIsRaisedThenLowered) {
  constexpr double kHertz = 1000.0;
  constexpr float kSpeed = 25.0f;  // metres a second, passing 5 m ahead
  source->setClip(tone(kHertz, 1.0));
  speaker->node().setPosition({-50.0f, 0.0f, 5.0f});
  source->play();
  // Only the position changes from frame to frame, so the shift in pitch has to come from that
  // movement. The speaker starts 50 m to the left and at 25 m/s is straight ahead after 2 seconds.
  const Ears ears = listen(4.0, [&](double t) {
    speaker->node().setPosition({-50.0f + kSpeed * static_cast<float>(t), 0.0f, 5.0f});
  });
  std::vector<float> mono(ears.left.size());
  for (size_t i = 0; i < mono.size(); ++i)
    mono[i] = ears.left[i] + ears.right[i];
  const size_t second = kRate;
  const double approaching = pitchOf(mono, second / 4, second);                // 40 m to 31 m left
  const double receding = pitchOf(mono, 3 * second, 3 * second + second / 2);  // 25 m right on
  std::cout << "[ figures ] 1000 Hz passing at 25 m/s: " << approaching << " Hz coming, "
            << receding << " Hz going\n";
  const double c = 343.3;
  // The factor is the share of the speed that points along the line to the head: 25 m to the side
  // and 5 m ahead it is 25 / 25.5 = 0.98. The expected pitches come to about 1078 and 933 Hz.
  EXPECT_NEAR(approaching, kHertz * c / (c - kSpeed * 0.99), 10.0);
  EXPECT_NEAR(receding, kHertz * c / (c + kSpeed * 0.98), 10.0);
}

// The rotor's beat is mostly low notes, which a head shades little: a few dB either side.
TEST_F(SpatialSound, AHelicopterCrossingFromLeftToRightMovesFromTheLeftEarToTheRight) {
  source->setClip(SoundBank::standard().find("RotorLoop"));
  source->setSpace({1.0f, 10.0f, 500.0f, 1.0f});
  speaker->node().setPosition({-30.0f, 8.0f, 15.0f});
  source->play();
  constexpr double kSeconds = 6.0;
  const Ears crossing = listen(kSeconds, [&](double t) {
    speaker->node().setPosition({-30.0f + 10.0f * static_cast<float>(t), 8.0f, 15.0f});
  });
  const size_t n = crossing.left.size();
  std::cout << "[ figures ] helicopter crossing 60 m left to right, 15 m ahead, right - left:";
  // Far below a real balance, so the first part counts as a rise too and six parts can give six
  // rises.
  double previous = -1e9;
  int rises = 0;
  for (int part = 0; part < 6; ++part) {
    // Multiplying before dividing makes the parts meet without gaps and the last one end at n.
    const size_t from = n * part / 6, to = n * (part + 1) / 6;
    const double balance =
        decibels(energy(crossing.right, from, to) / energy(crossing.left, from, to));
    std::cout << ' ' << balance;
    rises += balance > previous;
    previous = balance;
  }
  std::cout << " dB by second\n";
  EXPECT_EQ(rises, 6) << "each second further right than the one before";
  EXPECT_LE(decibels(energy(crossing.right, 0, n / 6) / energy(crossing.left, 0, n / 6)), -3.0);
  EXPECT_GE(decibels(energy(crossing.right, n * 5 / 6, n) / energy(crossing.left, n * 5 / 6, n)),
            3.0);
}

}  // namespace
}  // namespace orbek
