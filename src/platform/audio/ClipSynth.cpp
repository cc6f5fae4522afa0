/*
 * Synthesises sounds by adding them into one float buffer, which build() scales and converts to
 * 16-bit. tone() and noise() compute a value per frame and hand it to add(), which wraps or drops
 * what runs past the end; notes() is a series of tones. Each noise() call draws on from the same
 * random generator, so the order of noise calls affects the samples.
 */
#include "platform/audio/ClipSynth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace orbek {
namespace {

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;
constexpr float kPeakLimit = 0.98f;
// Keeps both pitches above zero, as the glide in tone() divides one by the other.
constexpr float kLowestHz = 1.0f;

// Phase counts cycles from 0 up to 1, not radians. The triangle starts at its peak: 1 at phase 0,
// -1 at 0.5.
float waveAt(Waveform wave, float phase) {
  switch (wave) {
    case Waveform::Sine:
      return std::sin(kTwoPi * phase);
    case Waveform::Square:
      return phase < 0.5f ? 1.0f : -1.0f;
    case Waveform::Triangle:
      return 4.0f * std::abs(phase - 0.5f) - 1.0f;
    case Waveform::Saw:
      return 2.0f * phase - 1.0f;
  }
  return 0.0f;
}

// A one-pole low-pass of white noise loses loudness as it darkens; this restores it.
float lowPassLoudnessCompensation(float coefficient) {
  // The filter scales the noise's variance by c / (2 - c), so dividing by the root of that
  // restores the level: a coefficient of 1 gives 1, and 0.1 gives about 4.4.
  return 1.0f / std::sqrt(coefficient / (2.0f - coefficient));
}

}  // namespace

float Envelope::at(float t, float duration) const {
  float level = sustain;
  if (attack > 0.0f && t < attack) {
    level = t / attack;
  } else if (decay > 0.0f && t < attack + decay) {
    const float fell = 1.0f - (t - attack) / decay;
    // The fall is quadratic: halfway through the decay to a sustain of 0, the level is 0.25.
    level = sustain + (1.0f - sustain) * fell * fell;
  }
  const float left = duration - t;
  // Multiplies rather than replaces the level, so in a short sound the fade also applies over an
  // unfinished attack or decay.
  if (release > 0.0f && left < release)
    level *= std::max(left, 0.0f) / release;
  return level;
}

ClipSynth::ClipSynth(float seconds, bool seamlessLoop, uint32_t seed, int sampleRate)
    : sampleRate_(sampleRate), loop_(seamlessLoop), random_(seed) {
  mix_.assign(framesFor(seconds), 0.0f);
}

size_t ClipSynth::framesFor(float seconds) const {
  return static_cast<size_t>(std::lround(std::max(seconds, 0.0f) * sampleRate_));
}

bool ClipSynth::coversWholeLoop(float seconds) const {
  return loop_ && framesFor(seconds) >= mix_.size();
}

float ClipSynth::wholeCycles(float hz) const {
  const float clipSeconds = static_cast<float>(mix_.size()) / sampleRate_;
  // In a 2 second clip, 440.3 Hz makes 880.6 cycles; rounded to 881, that gives 440.5 Hz.
  const float cycles = std::max(1.0f, std::round(hz * clipSeconds));
  return cycles / clipSeconds;
}

void ClipSynth::add(size_t frame, float value) {
  // Guards the modulo below against an empty buffer.
  if (mix_.empty())
    return;
  if (loop_)
    frame %= mix_.size();
  if (frame < mix_.size())
    mix_[frame] += value;
}

float ClipSynth::nextWhite() {
  // Scaled by hand because the standard's distributions may give different values from one library
  // to another.
  const double unit = static_cast<double>(random_() - std::minstd_rand::min()) /
                      static_cast<double>(std::minstd_rand::max() - std::minstd_rand::min());
  return static_cast<float>(unit * 2.0 - 1.0);
}

ClipSynth& ClipSynth::tone(const Tone& tone, float atSeconds) {
  const size_t frames = framesFor(tone.seconds);
  const bool steadyLoop = coversWholeLoop(tone.seconds);
  const bool steady = tone.startHz == tone.endHz;
  // Only a tone of constant pitch is fitted to whole cycles; a gliding one keeps its pitches, even
  // in a loop.
  const float startHz =
      std::max(steadyLoop && steady ? wholeCycles(tone.startHz) : tone.startHz, kLowestHz);
  const float endHz = steady ? startHz : std::max(tone.endHz, kLowestHz);
  const float vibratoHz =
      steadyLoop && tone.vibratoHz > 0.0f ? wholeCycles(tone.vibratoHz) : tone.vibratoHz;
  const size_t first = framesFor(atSeconds);
  float phase = 0.0f;
  for (size_t i = 0; i < frames; ++i) {
    const float t = static_cast<float>(i) / sampleRate_;
    const float glide = frames > 1 ? t / tone.seconds : 0.0f;
    // Equal times give equal pitch ratios: from 440 to 880 Hz, the halfway point is about 622 Hz.
    float hz = startHz * std::pow(endHz / startHz, glide);
    hz *= 1.0f + tone.vibratoDepth * std::sin(kTwoPi * vibratoHz * t);
    add(first + i, tone.gain * tone.envelope.at(t, tone.seconds) * waveAt(tone.wave, phase));
    // Summing the phase frame by frame keeps the wave continuous while the pitch changes. Dropping
    // whole cycles keeps it in the range waveAt expects.
    phase += hz / sampleRate_;
    phase -= std::floor(phase);
  }
  return *this;
}

ClipSynth& ClipSynth::noise(const Noise& noise, float atSeconds) {
  const size_t frames = framesFor(noise.seconds);
  const bool ring = coversWholeLoop(noise.seconds);
  // The lower bound keeps the loudness compensation from dividing by zero.
  const float coefficient = std::clamp(noise.brightness, 0.001f, 1.0f);
  const float loudness = noise.gain * lowPassLoudnessCompensation(coefficient);
  const float pulseHz = ring && noise.pulseHz > 0.0f ? wholeCycles(noise.pulseHz) : noise.pulseHz;

  // Drawn in advance because a ring runs the same noise through the filter twice.
  std::vector<float> white(frames);
  for (float& w : white)
    w = nextWhite();
  float filtered = 0.0f;
  // As a ring, a first pass leaves the filter where the end of the clip leaves it, so the
  // start continues the end.
  if (ring)
    for (float w : white)
      filtered += coefficient * (w - filtered);

  const size_t first = framesFor(atSeconds);
  for (size_t i = 0; i < frames; ++i) {
    const float t = static_cast<float>(i) / sampleRate_;
    filtered += coefficient * (white[i] - filtered);
    float level = loudness * noise.envelope.at(t, noise.seconds);
    if (pulseHz > 0.0f)
      level *= std::pow(0.5f + 0.5f * std::cos(kTwoPi * pulseHz * t), noise.pulseSharpness);
    add(first + i, level * filtered);
  }
  return *this;
}

ClipSynth& ClipSynth::notes(std::span<const Note> notes, const Instrument& instrument,
                            float beatsPerMinute) {
  // At 120 beats per minute a beat lasts 0.5 seconds, so a note at beat 4 starts at 2 seconds.
  const float secondsPerBeat = 60.0f / beatsPerMinute;
  for (const Note& note : notes) {
    const float hz = keyToHz(note.key);
    tone({.startHz = hz,
          .endHz = hz,
          .seconds = note.beats * secondsPerBeat,
          .wave = instrument.wave,
          .envelope = instrument.envelope,
          .gain = instrument.gain},
         note.beat * secondsPerBeat);
  }
  return *this;
}

AudioClip ClipSynth::build(std::string name) const {
  float peak = 0.0f;
  for (float s : mix_)
    peak = std::max(peak, std::abs(s));
  // Only ever scales down: a peak of 1.96 gives 0.5, and a quiet mix stays as it is. With the peak
  // at 0.98 at most, the products below fit in int16_t.
  const float scale = peak > kPeakLimit ? kPeakLimit / peak : 1.0f;
  std::vector<int16_t> pcm(mix_.size());
  std::transform(mix_.begin(), mix_.end(), pcm.begin(), [scale](float s) {
    return static_cast<int16_t>(std::lround(s * scale * 32767.0f));
  });
  return AudioClip(std::move(name), sampleRate_, 1, std::move(pcm));
}

float ClipSynth::keyToHz(int key) {
  // Key 81 is 12 above 69 and gives 880 Hz; key 57 gives 220 Hz.
  return 440.0f * std::pow(2.0f, static_cast<float>(key - 69) / 12.0f);
}

}  // namespace orbek
