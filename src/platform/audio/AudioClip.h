#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <variant>
#include <vector>

namespace orbek {

enum class SampleFormat : uint8_t { Int16, Float32 };

// A sound held in memory: interleaved PCM frames (mono or stereo, 16-bit or float) at a
// sample rate, with a name that scene data refers to. Immutable once made; sources share
// clips through std::shared_ptr<const AudioClip>.
class AudioClip {
 public:
  // `samples` holds frames x channels values, interleaved. Throws std::invalid_argument for a
  // sample rate below 1, a channel count other than 1 or 2, or a sample count that is not a
  // whole number of frames.
  AudioClip(std::string name, int sampleRate, int channels, std::vector<int16_t> samples);
  AudioClip(std::string name, int sampleRate, int channels, std::vector<float> samples);

  const std::string& name() const { return name_; }
  int sampleRate() const { return sampleRate_; }
  int channels() const { return channels_; }
  SampleFormat format() const;
  size_t frames() const { return frames_; }
  double lengthSeconds() const { return static_cast<double>(frames_) / sampleRate_; }

  // One sample as a float in [-1, 1] (16-bit samples are divided by 32768).
  float sample(size_t frame, int channel = 0) const;
  // The interleaved samples as bytes in the machine's byte order.
  std::span<const std::byte> bytes() const;

  // A number unique to this clip for the life of the process (the device caches by it).
  uint64_t id() const { return id_; }

 private:
  using Samples = std::variant<std::vector<int16_t>, std::vector<float>>;
  AudioClip(std::string name, int sampleRate, int channels, Samples samples);

  static size_t framesOf(const std::string& name, int sampleRate, int channels, size_t sampleCount);

  std::string name_;
  int sampleRate_;
  int channels_;
  size_t frames_;
  Samples samples_;
  uint64_t id_;
};

}  // namespace orbek
