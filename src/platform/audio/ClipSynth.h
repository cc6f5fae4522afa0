#pragma once

#include <cstdint>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace orbek {

enum class Waveform : uint8_t { Sine, Square, Triangle, Saw };

// Loudness over a sound's duration: a linear rise over `attack`, a curved fall to `sustain`
// over `decay`, then `sustain` until a linear fade to silence over the last `release`
// seconds. Percussive sounds use sustain 0 and a decay as long as the sound.
struct Envelope {
  float attack = 0.005f;
  float decay = 0.0f;
  float sustain = 1.0f;
  float release = 0.01f;

  float at(float t, float duration) const;
};

// A pitched sound; the pitch glides exponentially from startHz to endHz.
struct Tone {
  float startHz = 440.0f;
  float endHz = 440.0f;
  float seconds = 0.2f;
  Waveform wave = Waveform::Sine;
  Envelope envelope{};
  float gain = 0.5f;
  float vibratoHz = 0.0f;
  float vibratoDepth = 0.0f;  // fraction of the pitch
};

// Seeded noise through a one-pole low-pass: brightness 1 is white noise, small values rumble
// (the loudness is kept about the same). pulseHz > 0 beats the amplitude (rotor blades,
// gusts), sharper pulses for a larger pulseSharpness.
struct Noise {
  float seconds = 0.2f;
  float brightness = 1.0f;
  Envelope envelope{};
  float gain = 0.5f;
  float pulseHz = 0.0f;
  float pulseSharpness = 1.0f;
};

// A note of a melody: a key number (69 is A at 440 Hz, 12 a octave), where it starts and how
// long it lasts, in beats.
struct Note {
  int key;
  float beat;
  float beats;
};

struct Instrument {
  Waveform wave = Waveform::Square;
  Envelope envelope{};
  float gain = 0.2f;
};

// Makes sounds at start-up so the game needs no sound files: mixes tones, noise and notes
// into a mono buffer of a fixed length, then turns it into a 16-bit clip. The same seed and
// calls give the same samples on every machine (noise comes from std::minstd_rand, whose
// output the standard fixes).
//
// A seamless loop wraps whatever runs past the end round to the beginning, keeps tones,
// vibratos and pulses that last the whole clip to whole cycles of it, and filters noise that
// lasts the whole clip as a ring, so the clip can repeat without a click.
class ClipSynth {
 public:
  static constexpr int kSampleRate = 44100;

  explicit ClipSynth(float seconds, bool seamlessLoop = false, uint32_t seed = 1,
                     int sampleRate = kSampleRate);

  ClipSynth& tone(const Tone& tone, float atSeconds = 0.0f);
  ClipSynth& noise(const Noise& noise, float atSeconds = 0.0f);
  ClipSynth& notes(std::span<const Note> notes, const Instrument& instrument, float beatsPerMinute);

  // The clip: mono, 16-bit. A mix louder than 0.98 is scaled down as a whole (no clipping).
  AudioClip build(std::string name) const;

  static float keyToHz(int key);

 private:
  size_t framesFor(float seconds) const;
  bool coversWholeLoop(float seconds) const;
  // In a loop, the nearest rate that makes whole cycles over the clip (at least one).
  float wholeCycles(float hz) const;
  void add(size_t frame, float value);
  float nextWhite();

  int sampleRate_;
  bool loop_;
  std::vector<float> mix_;
  std::minstd_rand random_;
};

}  // namespace orbek
