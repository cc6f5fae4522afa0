/*
 * Measures clips by their samples: first how a clip counts frames and reads values, then what the
 * synthesiser puts into one. A synthesiser test chains its layers onto a temporary ClipSynth and
 * ends with build(), and helpers judge the resulting clip. Pitch is read from sign changes,
 * loudness from the root mean square, and a click from the size of the jump where a loop joins.
 */
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <vector>

#include <gtest/gtest.h>

#include "platform/audio/AudioClip.h"
#include "platform/audio/ClipSynth.h"

namespace orbek {
namespace {

// Reads the default channel only, which is the whole sound for the mono clips measured here.
std::vector<float> samplesOf(const AudioClip& clip) {
  std::vector<float> all(clip.frames());
  for (size_t i = 0; i < all.size(); ++i)
    all[i] = clip.sample(i);
  return all;
}

// Counts within [from, to). Zero counts as positive, so a wave that touches zero from above adds
// nothing. A plain tone changes sign twice per cycle.
int signChanges(const std::vector<float>& s, size_t from, size_t to) {
  int changes = 0;
  for (size_t i = from + 1; i < to; ++i)
    if ((s[i - 1] < 0.0f) != (s[i] < 0.0f))
      ++changes;
  return changes;
}

// Adds up in double, because a float sum over thousands of small squares loses precision. The
// range must not be empty, as its length is the divisor.
float rms(const std::vector<float>& s, size_t from, size_t to) {
  double sum = 0.0;
  for (size_t i = from; i < to; ++i)
    sum += static_cast<double>(s[i]) * s[i];
  return static_cast<float>(std::sqrt(sum / static_cast<double>(to - from)));
}

// The jump from the last sample back to the first, against the largest jump inside the clip
// (with room for rounding): a loop that clicks jumps further at the seam than anywhere in
// the sound.
void expectSeamless(const AudioClip& clip) {
  const std::vector<float> s = samplesOf(clip);
  float largestStep = 0.0f;
  for (size_t i = 1; i < s.size(); ++i)
    largestStep = std::max(largestStep, std::abs(s[i] - s[i - 1]));
  // front() and back() need a clip with at least one sample.
  EXPECT_LE(std::abs(s.front() - s.back()), 1.1f * largestStep) << clip.name();
}

TEST(AudioClip, LengthFollowsFramesAndRate) {
  struct Case {
    int rate;
    int channels;
    size_t samples;
    size_t frames;
    double seconds;
  };
  // A frame is one sample per channel: 44100 samples in two channels are 22050 frames, or 1 s at
  // 22050 Hz. An empty clip is valid and has length 0.
  const Case cases[] = {
      {44100, 1, 22050, 22050, 0.5}, {22050, 2, 44100, 22050, 1.0}, {8000, 1, 0, 0, 0.0}};
  for (const Case& c : cases) {
    const AudioClip pcm16("a", c.rate, c.channels, std::vector<int16_t>(c.samples));
    const AudioClip pcmFloat("b", c.rate, c.channels, std::vector<float>(c.samples));
    for (const AudioClip* clip : {&pcm16, &pcmFloat}) {
      EXPECT_EQ(clip->frames(), c.frames);
      EXPECT_DOUBLE_EQ(clip->lengthSeconds(), c.seconds);
      EXPECT_EQ(clip->bytes().size(), c.samples * (clip->format() == SampleFormat::Int16 ? 2 : 4));
    }
  }
}

TEST(AudioClip, SamplesReadAsUnitFloatsByFrameAndChannel) {
  const AudioClip pcm16("a", 100, 1, std::vector<int16_t>{32767, -32768, 0});
  // The tolerance allows for the uneven range of 16-bit samples: 32767 / 32768 is about 0.99997,
  // while -32768 gives exactly -1.
  EXPECT_NEAR(pcm16.sample(0), 1.0f, 1e-4f);
  EXPECT_FLOAT_EQ(pcm16.sample(1), -1.0f);
  EXPECT_FLOAT_EQ(pcm16.sample(2), 0.0f);
  const AudioClip stereo("b", 100, 2, std::vector<float>{0.1f, 0.2f, 0.3f, 0.4f});
  // Channels are interleaved, so frame 1 of a stereo clip begins at index 2: 0.3 for channel 0 and
  // 0.4 for channel 1.
  EXPECT_FLOAT_EQ(stereo.sample(1, 0), 0.3f);
  EXPECT_FLOAT_EQ(stereo.sample(1, 1), 0.4f);
}

TEST(AudioClip, RefusesMalformedPcm) {
  struct Case {
    int rate;
    int channels;
    size_t samples;
  };
  // No rate, no channels, too many channels, and half a frame left over. Nine samples divide
  // evenly by three, so the third case can fail only for its channel count.
  const Case cases[] = {{0, 1, 10}, {44100, 0, 10}, {44100, 3, 9}, {44100, 2, 3}};
  for (const Case& c : cases)
    EXPECT_THROW(AudioClip("bad", c.rate, c.channels, std::vector<int16_t>(c.samples)),
                 std::invalid_argument)
        << c.rate << " Hz, " << c.channels << " channels, " << c.samples << " samples";
}

TEST(ClipSynth, ClipHasTheAskedLengthAndRate) {
  // 0.25 s at the default 44100 Hz is 11025 frames.
  const AudioClip atDefault = ClipSynth(0.25f).tone({}).build("T");
  EXPECT_EQ(atDefault.name(), "T");
  EXPECT_EQ(atDefault.sampleRate(), 44100);
  EXPECT_EQ(atDefault.channels(), 1);
  EXPECT_EQ(atDefault.format(), SampleFormat::Int16);
  EXPECT_EQ(atDefault.frames(), 11025u);
  const AudioClip atLowRate = ClipSynth(1.0f, false, 1, 22050).tone({}).build("L");
  EXPECT_EQ(atLowRate.frames(), 22050u);
  EXPECT_EQ(atLowRate.sampleRate(), 22050);
}

TEST(ClipSynth, ToneSoundsAtItsPitchAndGlides) {
  const auto steady = samplesOf(ClipSynth(1.0f).tone({.seconds = 1.0f}).build("A"));
  EXPECT_NEAR(signChanges(steady, 0, steady.size()), 880, 2);  // two per cycle of 440 Hz

  // The glide must rise by equal ratios, passing 400 Hz halfway. A straight line would pass 500 Hz
  // there and give 650 / 350, about 1.86 times the cycles, which is outside the tolerance.
  const auto glide = samplesOf(
      ClipSynth(1.0f).tone({.startHz = 200.0f, .endHz = 800.0f, .seconds = 1.0f}).build("G"));
  const size_t half = glide.size() / 2;
  // 200 -> 400 Hz in the first half, 400 -> 800 Hz in the second: about twice the cycles.
  EXPECT_NEAR(static_cast<float>(signChanges(glide, half, glide.size())) /
                  static_cast<float>(signChanges(glide, 0, half)),
              2.0f, 0.05f);
}

TEST(ClipSynth, EnvelopeShapesTheLoudness) {
  const Envelope shape{.attack = 0.1f, .decay = 0.2f, .sustain = 0.5f, .release = 0.1f};
  struct Case {
    float t;
    float level;
  };
  // Follows a 1 s note: half of the 0.1 s attack gives 0.5, the peak comes at 0.1 s, and the decay
  // reaches the sustain level 0.5 at 0.3 s. The release fills the last 0.1 s, so 0.95 s is halfway
  // down from 0.5, at 0.25.
  const Case cases[] = {{0.0f, 0.0f}, {0.05f, 0.5f},  {0.1f, 1.0f}, {0.3f, 0.5f},
                        {0.6f, 0.5f}, {0.95f, 0.25f}, {1.0f, 0.0f}};
  for (const Case& c : cases)
    EXPECT_NEAR(shape.at(c.t, 1.0f), c.level, 1e-5f) << "t " << c.t;

  const auto hit = samplesOf(
      ClipSynth(0.5f)
          .noise({.seconds = 0.5f,
                  .envelope = {.attack = 0.002f, .decay = 0.5f, .sustain = 0.0f, .release = 0.0f}})
          .build("Hit"));
  // With no sustain the decay runs through the whole clip, so the first tenth must be far louder
  // than the last.
  EXPECT_GT(rms(hit, 0, hit.size() / 10), 10.0f * rms(hit, hit.size() * 9 / 10, hit.size()));
}

TEST(ClipSynth, NoiseFollowsItsSeed) {
  auto noisy = [](uint32_t seed) {
    const AudioClip clip = ClipSynth(0.2f, false, seed).noise({.seconds = 0.2f}).build("N");
    const auto bytes = clip.bytes();
    // Copied out, because the clip ends with the lambda while the bytes are compared afterwards.
    return std::vector<std::byte>(bytes.begin(), bytes.end());
  };
  EXPECT_EQ(noisy(7), noisy(7));
  EXPECT_NE(noisy(7), noisy(8));
}

TEST(ClipSynth, LoudMixIsScaledDownWholeNotClipped) {
  const auto loud =
      samplesOf(ClipSynth(0.1f).tone({.wave = Waveform::Square, .gain = 3.0f}).build("Loud"));
  // Leaves out 441 samples, or 10 ms, at each end, where the envelope may still be rising or
  // falling. A gain of 3 would overshoot the range; scaling the whole mix brings the peaks to 0.98
  // on both sides.
  const auto [low, high] = std::minmax_element(loud.begin() + 441, loud.end() - 441);
  EXPECT_NEAR(*high, 0.98f, 1e-3f);
  EXPECT_NEAR(*low, -0.98f, 1e-3f);
}

// 443.3 Hz for 0.5 s is 221.65 cycles, so an unadjusted tone would end in mid-cycle. The envelopes
// are flat because a fade to zero at the ends would hide a bad seam.
TEST(ClipSynth, SeamlessLoopsJoinWithoutAClick) {
  // A pitch that does not fit the loop a whole number of times, and a ring of dark noise.
  expectSeamless(ClipSynth(0.5f, true)
                     .tone({.startHz = 443.3f,
                            .endHz = 443.3f,
                            .seconds = 0.5f,
                            .envelope = {0.0f, 0.0f, 1.0f, 0.0f}})
                     .build("ToneLoop"));
  // The pulse does not fit either: 7.3 Hz for 0.5 s is 3.65 pulses.
  expectSeamless(ClipSynth(0.5f, true, 3)
                     .noise({.seconds = 0.5f,
                             .brightness = 0.05f,
                             .envelope = {0.0f, 0.0f, 1.0f, 0.0f},
                             .pulseHz = 7.3f})
                     .build("NoiseLoop"));

  // A note that runs past the end comes round at the beginning.
  const Note late[] = {{69, 0.9f, 0.2f}};  // at 60 beats a minute: 0.9 s to 1.1 s
  const Instrument flat{.wave = Waveform::Square, .envelope = {0.0f, 0.0f, 1.0f, 0.0f}};
  // The last 0.1 s of the note lands on the first 4410 samples of the loop. Without looping it is
  // cut off, and since nothing else sounds there the start stays at exactly zero.
  const auto wrapped = samplesOf(ClipSynth(1.0f, true).notes(late, flat, 60.0f).build("W"));
  const auto cut = samplesOf(ClipSynth(1.0f, false).notes(late, flat, 60.0f).build("C"));
  EXPECT_GT(rms(wrapped, 0, 4410), 0.1f);
  EXPECT_EQ(rms(cut, 0, 4410), 0.0f);
}

}  // namespace
}  // namespace orbek
