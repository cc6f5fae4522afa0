/*
 * Takes in PCM samples of either format, checks them once, and reads them back. Both public
 * constructors wrap their vector in the variant and delegate to the private one, which validates
 * through framesOf while it initialises the members, so bad parameters throw before a clip exists.
 */
#include "platform/audio/AudioClip.h"

#include <atomic>
#include <stdexcept>

namespace orbek {
namespace {

uint64_t nextClipId() {
  static std::atomic<uint64_t> next{1};
  // Relaxed order is enough: the increment itself is atomic, so threads cannot draw the same
  // number, and no other data is published through it.
  return next.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace

AudioClip::AudioClip(std::string name, int sampleRate, int channels, std::vector<int16_t> samples)
    : AudioClip(std::move(name), sampleRate, channels, Samples(std::move(samples))) {}

AudioClip::AudioClip(std::string name, int sampleRate, int channels, std::vector<float> samples)
    : AudioClip(std::move(name), sampleRate, channels, Samples(std::move(samples))) {}

// Relies on the declaration order of the members: framesOf gets name_ because the parameter has
// already been moved from, and frames_ is counted before samples_ takes the vector.
AudioClip::AudioClip(std::string name, int sampleRate, int channels, Samples samples)
    : name_(std::move(name)),
      sampleRate_(sampleRate),
      channels_(channels),
      frames_(framesOf(name_, sampleRate, channels,
                       std::visit([](const auto& v) { return v.size(); }, samples))),
      samples_(std::move(samples)),
      id_(nextClipId()) {}

size_t AudioClip::framesOf(const std::string& name, int sampleRate, int channels,
                           size_t sampleCount) {
  if (sampleRate < 1)
    throw std::invalid_argument("audio clip '" + name + "': sample rate must be positive");
  // Must come before the modulo below, which zero channels would turn into a division by zero.
  if (channels != 1 && channels != 2)
    throw std::invalid_argument("audio clip '" + name + "': mono or stereo only");
  if (sampleCount % static_cast<size_t>(channels) != 0)
    throw std::invalid_argument("audio clip '" + name + "': samples are not whole frames");
  return sampleCount / static_cast<size_t>(channels);
}

SampleFormat AudioClip::format() const {
  return std::holds_alternative<std::vector<int16_t>>(samples_) ? SampleFormat::Int16
                                                                : SampleFormat::Float32;
}

// Indexes without a range check, so the caller keeps frame below frames() and channel below
// channels(). In stereo, frame 3 of channel 1 is index 3 * 2 + 1 = 7.
float AudioClip::sample(size_t frame, int channel) const {
  const size_t index = frame * static_cast<size_t>(channels_) + static_cast<size_t>(channel);
  if (const auto* pcm16 = std::get_if<std::vector<int16_t>>(&samples_))
    return static_cast<float>((*pcm16)[index]) / 32768.0f;
  return std::get<std::vector<float>>(samples_)[index];
}

// The span points into the clip's own vector and is valid only while the clip lives.
std::span<const std::byte> AudioClip::bytes() const {
  return std::visit([](const auto& samples) { return std::as_bytes(std::span(samples)); },
                    samples_);
}

}  // namespace orbek
