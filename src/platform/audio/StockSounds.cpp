/*
 * Describes sixteen sounds as layers of tones, noise bursts and notes, which a ClipSynth collects
 * and build turns into a clip. The helpers at the top fill in layer settings; the functions below
 * them choose lengths, start offsets and gains to suit the clip's length. addTo only registers
 * those functions under their scene names, so nothing is synthesised until the bank runs a recipe.
 * The effect loops use rates that complete whole cycles within the clip, so that its end meets its
 * start.
 */
#include "platform/audio/StockSounds.h"

#include <array>

#include "platform/audio/ClipSynth.h"
#include "platform/audio/SoundBank.h"

namespace orbek {
namespace {

// Holds full level from start to end without a fade, so a loop has no dip in loudness where it
// wraps.
constexpr Envelope kFlat{.attack = 0.0f, .decay = 0.0f, .sustain = 1.0f, .release = 0.0f};

// Rises over 2 ms, since a jump to full level would click, then falls to silence because sustain
// is 0. Callers pass a decay no longer than the layer itself, so the sound has all but died away
// when the layer stops.
Envelope percussive(float decay) {
  return {.attack = 0.002f, .decay = decay, .sustain = 0.0f, .release = 0.01f};
}

Tone sweep(float fromHz, float toHz, float seconds, Waveform wave, Envelope envelope, float gain) {
  return {.startHz = fromHz,
          .endHz = toHz,
          .seconds = seconds,
          .wave = wave,
          .envelope = envelope,
          .gain = gain};
}

Tone steady(float hz, float seconds, Waveform wave, Envelope envelope, float gain) {
  return sweep(hz, hz, seconds, wave, envelope, gain);
}

Noise burst(float seconds, float brightness, Envelope envelope, float gain) {
  return {.seconds = seconds, .brightness = brightness, .envelope = envelope, .gain = gain};
}

// ---- effects ------------------------------------------------------------------------------

AudioClip gunActivate(const std::string& name) {
  // The chirp lasts 0.22 s and the ping starts at 0.2 s, so they overlap by 20 ms and leave no
  // gap. The ping ends at 0.2 + 0.2 = 0.4 s, exactly the clip's length, so a later or longer ping
  // needs a longer clip.
  return ClipSynth(0.4f, false, 11)
      .tone(sweep(300.0f, 900.0f, 0.22f, Waveform::Square,
                  {.attack = 0.005f, .decay = 0.0f, .sustain = 1.0f, .release = 0.05f}, 0.18f))
      .tone(steady(1320.0f, 0.2f, Waveform::Sine, percussive(0.2f), 0.3f), 0.2f)
      .build(name);
}

AudioClip gunFire(const std::string& name) {
  return ClipSynth(0.5f, false, 12)
      .tone(sweep(160.0f, 45.0f, 0.35f, Waveform::Sine, percussive(0.35f), 0.7f))
      .noise(burst(0.3f, 0.6f, percussive(0.3f), 0.5f))
      .build(name);
}

AudioClip cannonFire(const std::string& name) {
  return ClipSynth(0.35f, false, 13)
      .tone(sweep(110.0f, 40.0f, 0.2f, Waveform::Square, percussive(0.2f), 0.35f))
      .noise(burst(0.3f, 0.8f, percussive(0.25f), 0.6f))
      .build(name);
}

AudioClip explosion(const std::string& name) {
  // The dull rumble fills the whole clip, the bass sweep sinks beneath it for 1.2 s, and the short
  // bright burst supplies the crack at the front. The rumble's attack, decay and release add up to
  // 1.553 s, just inside the 1.6 s.
  return ClipSynth(1.6f, false, 14)
      .noise(burst(1.6f, 0.08f,
                   {.attack = 0.003f, .decay = 1.5f, .sustain = 0.0f, .release = 0.05f}, 0.9f))
      .tone(sweep(70.0f, 28.0f, 1.2f, Waveform::Sine, percussive(1.2f), 0.8f))
      .noise(burst(0.15f, 0.9f, percussive(0.12f), 0.5f))
      .build(name);
}

AudioClip smash(const std::string& name) {
  ClipSynth synth(0.6f, false, 15);
  synth.noise(burst(0.45f, 0.5f, percussive(0.4f), 0.6f));
  const std::array<float, 3> pings{2400.0f, 3150.0f, 3900.0f};
  // The pings start at 0, 0.055 and 0.11 s, so they are heard as separate fragments rather than
  // one chord. The last ends at 0.36 s, while the 0.45 s crunch is still sounding.
  for (size_t i = 0; i < pings.size(); ++i)
    synth.tone(steady(pings[i], 0.25f, Waveform::Sine, percussive(0.25f), 0.12f),
               0.055f * static_cast<float>(i));
  return synth.build(name);
}

AudioClip crash(const std::string& name) {
  return ClipSynth(1.2f, false, 16)
      .noise(burst(1.2f, 0.15f,
                   {.attack = 0.002f, .decay = 1.1f, .sustain = 0.0f, .release = 0.05f}, 0.9f))
      .tone(sweep(65.0f, 30.0f, 0.8f, Waveform::Saw, percussive(0.8f), 0.3f))
      .noise(burst(0.1f, 1.0f, percussive(0.1f), 0.5f))
      .build(name);
}

AudioClip click(const std::string& name) {
  return ClipSynth(0.08f, false, 17)
      .tone(steady(1800.0f, 0.04f, Waveform::Sine, percussive(0.04f), 0.4f))
      .noise(burst(0.015f, 1.0f, percussive(0.015f), 0.3f))
      .build(name);
}

// ---- loops --------------------------------------------------------------------------------

AudioClip rotorLoop(const std::string& name) {
  // Every rate here fits the 1 s clip a whole number of times: 11 blade pulses, 44 and 520 tone
  // cycles, one vibrato cycle. A pulse rate of 11.5 would cut the last beat in half and make the
  // wrap audible.
  Noise blades = burst(1.0f, 0.06f, kFlat, 0.8f);
  blades.pulseHz = 11.0f;
  blades.pulseSharpness = 3.0f;
  Tone turbine = steady(520.0f, 1.0f, Waveform::Saw, kFlat, 0.03f);
  turbine.vibratoHz = 1.0f;
  turbine.vibratoDepth = 0.01f;
  return ClipSynth(1.0f, true, 21)
      .noise(blades)
      .tone(steady(44.0f, 1.0f, Waveform::Sine, kFlat, 0.25f))
      .tone(turbine)
      .build(name);
}

AudioClip rideLoop(const std::string& name) {
  // Over 2 s, 0.5 Hz is the slowest rate that still completes a cycle, so the vibrato and the
  // gusts each go round once per pass. The 45 and 90 Hz tones complete 90 and 180 cycles.
  Tone hum = steady(45.0f, 2.0f, Waveform::Saw, kFlat, 0.12f);
  hum.vibratoHz = 0.5f;
  hum.vibratoDepth = 0.02f;
  Noise wind = burst(2.0f, 0.02f, kFlat, 0.5f);
  wind.pulseHz = 0.5f;
  return ClipSynth(2.0f, true, 22)
      .tone(hum)
      .tone(steady(90.0f, 2.0f, Waveform::Square, kFlat, 0.04f))
      .noise(wind)
      .build(name);
}

AudioClip sirenLoop(const std::string& name) {
  // The wail is the vibrato itself: 0.5 Hz over 2 s is one full swing, which brings the pitch back
  // to where it began. Change the clip length and the vibrato rate together.
  Tone wail = steady(750.0f, 2.0f, Waveform::Square, kFlat, 0.2f);
  wail.vibratoHz = 0.5f;
  wail.vibratoDepth = 0.2f;
  return ClipSynth(2.0f, true, 23).tone(wail).build(name);
}

// ---- cues -----------------------------------------------------------------------------------

constexpr float kCueTempo = 480.0f;  // an eighth of a second a beat

AudioClip bonusSpeed(const std::string& name) {
  // Each note is a MIDI pitch, a start beat and a length in beats. The last one ends at beat 4.6,
  // which is 4.6 * 0.125 = 0.575 s, inside the 0.6 s clip.
  const std::array<Note, 4> arpeggio{{{72, 0, 1}, {76, 1, 1}, {79, 2, 1}, {84, 3, 1.6f}}};
  return ClipSynth(0.6f, false, 31)
      .notes(arpeggio,
             {.wave = Waveform::Square,
              .envelope = {.attack = 0.005f, .decay = 0.08f, .sustain = 0.6f, .release = 0.03f},
              .gain = 0.2f},
             kCueTempo)
      .build(name);
}

AudioClip bonusSetback(const std::string& name) {
  // Beat 4 is 0.5 s at this tempo, so the two notes begin just as the sweep ends. The second stops
  // at beat 6.4, or 0.8 s, the end of the clip.
  const std::array<Note, 2> fall{{{64, 4, 1.2f}, {60, 5.2f, 1.2f}}};
  return ClipSynth(0.8f, false, 32)
      .tone(sweep(1200.0f, 300.0f, 0.5f, Waveform::Triangle,
                  {.attack = 0.005f, .decay = 0.0f, .sustain = 1.0f, .release = 0.1f}, 0.3f))
      .notes(fall,
             {.wave = Waveform::Triangle,
              .envelope = {.attack = 0.005f, .decay = 0.1f, .sustain = 0.5f, .release = 0.04f},
              .gain = 0.3f},
             kCueTempo)
      .build(name);
}

AudioClip bonusAutomatic(const std::string& name) {
  std::array<Note, 11> trill{};
  // Ten half-beat notes alternate between 76 and 79, filling beats 0 to 5. The closing note then
  // runs from beat 5 to 5.6, which is 0.625 to 0.7 s and uses up the clip.
  for (size_t i = 0; i < 10; ++i)
    trill[i] = {i % 2 == 0 ? 76 : 79, 0.5f * static_cast<float>(i), 0.5f};
  trill[10] = {84, 5.0f, 0.6f};
  return ClipSynth(0.7f, false, 33)
      .notes(trill,
             {.wave = Waveform::Saw,
              .envelope = {.attack = 0.003f, .decay = 0.03f, .sustain = 0.7f, .release = 0.02f},
              .gain = 0.15f},
             kCueTempo)
      .build(name);
}

AudioClip intro(const std::string& name) {
  const Envelope swell{.attack = 1.5f, .decay = 0.0f, .sustain = 1.0f, .release = 1.2f};
  Noise shimmer =
      burst(3.0f, 0.3f, {.attack = 2.0f, .decay = 0.0f, .sustain = 1.0f, .release = 0.8f}, 0.08f);
  shimmer.pulseHz = 6.0f;
  shimmer.pulseSharpness = 2.0f;
  // Both sweeps double in frequency and stand 3:2 apart at each end (165 to 110, 330 to 220), so
  // they start and finish a fifth apart. The final ping begins at 2.6 s and ends with the clip at
  // 3.0 s.
  return ClipSynth(3.0f, false, 34)
      .tone(sweep(110.0f, 220.0f, 3.0f, Waveform::Triangle, swell, 0.3f))
      .tone(sweep(165.0f, 330.0f, 3.0f, Waveform::Sine, swell, 0.2f))
      .noise(shimmer)
      .tone(steady(880.0f, 0.4f, Waveform::Sine, percussive(0.4f), 0.2f), 2.6f)
      .build(name);
}

// ---- music ----------------------------------------------------------------------------------

constexpr int kBeatsPerLoop = 16;  // four bars of four beats

// Kick on the given beats, hats on every off-beat, snare on beats 1 and 3 of each bar when
// asked.
void drums(ClipSynth& synth, float beatsPerMinute, int kickEvery, bool snare) {
  // At 120 beats per minute a beat is 0.5 s. The synth's clip must be built for the same tempo, or
  // the 16 beats will not span it.
  const float secondsPerBeat = 60.0f / beatsPerMinute;
  for (int beat = 0; beat < kBeatsPerLoop; ++beat) {
    const float at = static_cast<float>(beat) * secondsPerBeat;
    // Beats count from 0, so a kickEvery of 2 gives 0, 2, 4 and so on, and 1 gives every beat. It
    // must not be 0, as it is a divisor.
    if (beat % kickEvery == 0)
      synth.tone(sweep(110.0f, 45.0f, 0.15f, Waveform::Sine, percussive(0.15f), 0.5f), at);
    if (snare && beat % 2 == 1)
      synth.noise(burst(0.12f, 0.5f, percussive(0.12f), 0.25f), at);
    // Half a beat late puts the hat between beats. The last one, at beat 15.5, starts at 7.75 s at
    // 120 beats per minute and is over before the 8 s loop wraps.
    synth.noise(burst(0.04f, 1.0f, percussive(0.04f), 0.08f), at + 0.5f * secondsPerBeat);
  }
}

AudioClip menuTheme(const std::string& name) {
  constexpr float kTempo = 120.0f;
  // A minor: A, F, C, G, a bar each.
  const std::array<Note, 8> bass{{{45, 0, 2},
                                  {45, 2, 2},
                                  {41, 4, 2},
                                  {41, 6, 2},
                                  {48, 8, 2},
                                  {48, 10, 2},
                                  {43, 12, 2},
                                  {43, 14, 2}}};
  // The notes follow one another without gaps from beat 0 to 16. Keep the array size equal to the
  // number of notes, because surplus elements would become zeroed notes.
  const std::array<Note, 19> lead{{{69, 0, 1},
                                   {72, 1, 0.5f},
                                   {74, 1.5f, 0.5f},
                                   {76, 2, 1.5f},
                                   {74, 3.5f, 0.5f},
                                   {72, 4, 1},
                                   {69, 5, 1},
                                   {72, 6, 1},
                                   {69, 7, 1},
                                   {76, 8, 1},
                                   {79, 9, 1},
                                   {76, 10, 0.5f},
                                   {74, 10.5f, 0.5f},
                                   {72, 11, 1},
                                   {74, 12, 1.5f},
                                   {79, 13.5f, 0.5f},
                                   {74, 14, 1},
                                   {72, 15, 0.5f},
                                   {74, 15.5f, 0.5f}}};
  // Sixteen beats at 120 per minute give 16 * 60 / 120 = 8 s. The length comes from the same
  // constant as the notes and drums, so a tempo change keeps them aligned.
  ClipSynth synth(kBeatsPerLoop * 60.0f / kTempo, true, 41);
  synth
      .notes(bass,
             {.wave = Waveform::Triangle,
              .envelope = {.attack = 0.01f, .decay = 0.3f, .sustain = 0.6f, .release = 0.05f},
              .gain = 0.3f},
             kTempo)
      .notes(lead,
             {.wave = Waveform::Square,
              .envelope = {.attack = 0.01f, .decay = 0.15f, .sustain = 0.5f, .release = 0.05f},
              .gain = 0.12f},
             kTempo);
  drums(synth, kTempo, 2, false);
  return synth.build(name);
}

AudioClip gameMusic(const std::string& name) {
  constexpr float kTempo = 140.0f;
  // E minor: E, C, D, B; the bass walks in eighths between the root and its octave.
  const std::array<int, 4> roots{40, 36, 38, 35};
  std::array<Note, 32> bass{};
  // Eight eighths make a four-beat bar, so i / 8 picks the bar's root, and odd steps add an
  // octave. For i = 9 that is 36 + 12 = 48 at beat 4.5.
  for (size_t i = 0; i < bass.size(); ++i)
    bass[i] = {roots[i / 8] + (i % 2 == 0 ? 0 : 12), 0.5f * static_cast<float>(i), 0.5f};
  const std::array<Note, 22> lead{
      {{76, 0, 0.5f},      {79, 0.5f, 0.5f},   {81, 1, 1},        {79, 2, 0.5f},  {76, 2.5f, 0.5f},
       {74, 3, 1},         {72, 4, 1.5f},      {76, 5.5f, 0.5f},  {79, 6, 1},     {76, 7, 1},
       {74, 8, 0.5f},      {78, 8.5f, 0.5f},   {81, 9, 1},        {78, 10, 0.5f}, {74, 10.5f, 0.5f},
       {81, 11, 1},        {83, 12, 1.5f},     {81, 13.5f, 0.5f}, {79, 14, 1},    {78, 15, 1},
       {71, 15.5f, 0.25f}, {74, 15.75f, 0.25f}}};
  ClipSynth synth(kBeatsPerLoop * 60.0f / kTempo, true, 42);
  synth
      .notes(bass,
             {.wave = Waveform::Saw,
              .envelope = {.attack = 0.005f, .decay = 0.1f, .sustain = 0.5f, .release = 0.03f},
              .gain = 0.18f},
             kTempo)
      .notes(lead,
             {.wave = Waveform::Square,
              .envelope = {.attack = 0.01f, .decay = 0.12f, .sustain = 0.5f, .release = 0.04f},
              .gain = 0.1f},
             kTempo);
  // Unlike the menu theme, this has a kick on every beat and a snare on the odd ones.
  drums(synth, kTempo, 1, true);
  return synth.build(name);
}

}  // namespace

// The strings are the keys scene data looks up, so renaming one breaks the scenes that use it. A
// recipe already in the bank under the same name is replaced.
void StockSounds::addTo(SoundBank& bank) {
  bank.add("GunActivate", gunActivate);
  bank.add("GunFire", gunFire);
  bank.add("CannonFire", cannonFire);
  bank.add("Explosion", explosion);
  bank.add("Smash", smash);
  bank.add("Crash", crash);
  bank.add("Click", click);
  bank.add("RotorLoop", rotorLoop);
  bank.add("RideLoop", rideLoop);
  bank.add("SirenLoop", sirenLoop);
  bank.add("BonusSpeed", bonusSpeed);
  bank.add("BonusSetback", bonusSetback);
  bank.add("BonusAutomatic", bonusAutomatic);
  bank.add("Intro", intro);
  bank.add("MenuTheme", menuTheme);
  bank.add("GameMusic", gameMusic);
}

}  // namespace orbek
