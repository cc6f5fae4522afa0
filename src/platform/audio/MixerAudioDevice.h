#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/audio/AudioDevice.h"

struct Mix_Chunk;

namespace orbek {

// The sound card through SDL2_mixer: 44.1 kHz 16-bit stereo out, one mixing channel per
// sound, more channels allocated when all are busy. Each clip is converted once to the
// output's format (SDL's converter) and kept as a chunk while the clip lives. Handles are
// mixing channels. One device at a time in a process: SDL_mixer's output is global.
class MixerAudioDevice : public AudioDevice {
 public:
  static constexpr int kFrequency = 44100;
  static constexpr int kInitialChannels = 16;
  static constexpr int kMaxChannels = 256;

  // Opens the default output; nullptr, with the reason in `whyNot`, when it cannot be opened
  // or another MixerAudioDevice holds it.
  static std::unique_ptr<MixerAudioDevice> open(std::string& whyNot);
  ~MixerAudioDevice() override;
  MixerAudioDevice(const MixerAudioDevice&) = delete;
  MixerAudioDevice& operator=(const MixerAudioDevice&) = delete;

  bool audible() const override { return true; }
  int start(const std::shared_ptr<const AudioClip>& clip, bool loop, float gain) override;
  void halt(int handle) override;
  void setGain(int handle, float gain) override;
  void suspend(int handle, bool suspended) override;
  void stopAfter(int handle, double seconds) override;

  // Mixing channels allocated so far.
  int channelCount() const;

 private:
  struct Chunk;

  MixerAudioDevice(int frequency, uint16_t format, int channels);
  Mix_Chunk* chunkFor(const std::shared_ptr<const AudioClip>& clip);
  void dropChunksOfFreedClips();
  int freeChannel();
  bool valid(int handle) const;

  int frequency_;
  uint16_t format_;
  int outputChannels_;
  std::unordered_map<uint64_t, std::unique_ptr<Chunk>> chunks_;
};

}  // namespace orbek
