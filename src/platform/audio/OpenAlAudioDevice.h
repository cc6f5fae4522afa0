#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/audio/AudioDevice.h"

namespace orbek {

// Sound through OpenAL Soft: one OpenAL source a sound, each clip uploaded once as a buffer
// while it lives, HRTF asked for (the game is heard on headphones inside a viewer) and the
// library's output limiter on, so a loud moment is squeezed under full scale instead of
// clipping. Placed sounds are turned to the ears by the library (HRTF, or panning where the
// output has no HRTF) with Doppler from the velocities; head-locked ones bypass that. Distance
// loudness comes in the gain (the library's own distance model is off).
//
// Opens the sound card, or a loopback device that renders on request into memory (tests and
// measurements, no card needed). One device at a time in a process: OpenAL's current context
// is global.
class OpenAlAudioDevice : public AudioDevice {
 public:
  static constexpr int kFrequency = 44100;
  static constexpr int kMaxSources = 256;

  // The default output; nullptr, with the reason in `whyNot`, when none opens.
  static std::unique_ptr<OpenAlAudioDevice> openOutput(std::string& whyNot);
  struct LoopbackOptions {
    bool hrtf = true;
    // Off only to measure what the mix would do without it.
    bool limiter = true;
    int frequency = kFrequency;
  };
  // A device that renders 32-bit float stereo when render() is called.
  static std::unique_ptr<OpenAlAudioDevice> openLoopback(std::string& whyNot,
                                                         const LoopbackOptions& options);
  ~OpenAlAudioDevice() override;
  OpenAlAudioDevice(const OpenAlAudioDevice&) = delete;
  OpenAlAudioDevice& operator=(const OpenAlAudioDevice&) = delete;

  bool audible() const override { return true; }
  int start(const std::shared_ptr<const AudioClip>& clip, bool loop, float gain) override;
  void halt(int handle) override;
  void setGain(int handle, float gain) override;
  void suspend(int handle, bool suspended) override;
  void stopAfter(int handle, double seconds) override;
  void placeListener(const ListenerPlace& listener) override;
  void place(int handle, const VoicePlace& place) override;

  // Loopback only (else nothing): mixes the next stereo.size() / 2 frames, left and right
  // interleaved.
  void render(std::span<float> stereo);
  bool isLoopback() const { return loopback_; }
  int frequency() const { return frequency_; }
  const std::string& deviceName() const { return deviceName_; }
  // The HRTF in use, empty when the output is panned without one.
  const std::string& hrtfName() const { return hrtfName_; }

  // Sounds playing or paused on the device, and their gains by handle.
  int soundingCount() const;
  std::vector<float> soundingGains() const;

 private:
  struct Buffer;
  struct Handles;

  OpenAlAudioDevice(std::unique_ptr<Handles> handles, bool loopback);
  static std::unique_ptr<OpenAlAudioDevice> finishOpening(std::unique_ptr<Handles> handles,
                                                          bool loopback, std::string& whyNot);
  unsigned bufferFor(const std::shared_ptr<const AudioClip>& clip);
  void dropBuffersOfFreedClips();
  int freeSource();
  bool valid(int handle) const;
  bool busy(unsigned source) const;

  std::unique_ptr<Handles> handles_;
  bool loopback_;
  int frequency_ = kFrequency;
  std::string deviceName_;
  std::string hrtfName_;
  std::vector<unsigned> sources_;
  std::unordered_map<uint64_t, std::unique_ptr<Buffer>> buffers_;
};

}  // namespace orbek
