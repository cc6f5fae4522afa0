#include "platform/audio/MixerAudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace orbek {
namespace {

constexpr int kChunkBytes = 1024;  // about 23 ms of latency at 44.1 kHz

// SDL_mixer's output belongs to the whole process; this guards it. It tracks a live resource,
// not game state, so it is not reset between tests (every device closes before its test ends).
bool deviceHeld = false;

int mixerVolume(float gain) {
  return static_cast<int>(std::lround(std::clamp(gain, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

}  // namespace

struct MixerAudioDevice::Chunk {
  std::weak_ptr<const AudioClip> clip;
  std::vector<Uint8> pcm;  // in the output's format; the chunk points into it
  Mix_Chunk* chunk = nullptr;

  ~Chunk() {
    if (chunk)
      Mix_FreeChunk(chunk);  // halts the channels still playing it
  }
};

std::unique_ptr<MixerAudioDevice> MixerAudioDevice::open(std::string& whyNot) {
  if (deviceHeld) {
    whyNot = "the sound output is already in use";
    return nullptr;
  }
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    whyNot = SDL_GetError();
    return nullptr;
  }
  // No format changes allowed: SDL converts to the card, and clips are converted once to
  // exactly this format.
  if (Mix_OpenAudioDevice(kFrequency, AUDIO_S16SYS, 2, kChunkBytes, nullptr, 0) != 0) {
    whyNot = Mix_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  int frequency = 0;
  Uint16 format = 0;
  int channels = 0;
  Mix_QuerySpec(&frequency, &format, &channels);
  Mix_AllocateChannels(kInitialChannels);
  deviceHeld = true;
  return std::unique_ptr<MixerAudioDevice>(new MixerAudioDevice(frequency, format, channels));
}

MixerAudioDevice::MixerAudioDevice(int frequency, uint16_t format, int channels)
    : frequency_(frequency), format_(format), outputChannels_(channels) {}

MixerAudioDevice::~MixerAudioDevice() {
  Mix_HaltChannel(-1);
  chunks_.clear();
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  deviceHeld = false;
}

int MixerAudioDevice::channelCount() const {
  return Mix_AllocateChannels(-1);
}

bool MixerAudioDevice::valid(int handle) const {
  return handle >= 0 && handle < channelCount();
}

void MixerAudioDevice::dropChunksOfFreedClips() {
  std::erase_if(chunks_, [](const auto& entry) { return entry.second->clip.expired(); });
}

Mix_Chunk* MixerAudioDevice::chunkFor(const std::shared_ptr<const AudioClip>& clip) {
  if (auto found = chunks_.find(clip->id()); found != chunks_.end())
    return found->second->chunk;
  const auto bytes = clip->bytes();
  if (bytes.empty())
    return nullptr;
  dropChunksOfFreedClips();

  SDL_AudioCVT cvt;
  const SDL_AudioFormat from = clip->format() == SampleFormat::Int16 ? AUDIO_S16SYS : AUDIO_F32SYS;
  if (SDL_BuildAudioCVT(&cvt, from, static_cast<Uint8>(clip->channels()), clip->sampleRate(),
                        format_, static_cast<Uint8>(outputChannels_), frequency_) < 0)
    return nullptr;
  auto made = std::make_unique<Chunk>();
  made->clip = clip;
  made->pcm.resize(bytes.size() * static_cast<size_t>(std::max(cvt.len_mult, 1)));
  std::memcpy(made->pcm.data(), bytes.data(), bytes.size());
  size_t converted = bytes.size();
  if (cvt.needed) {
    cvt.buf = made->pcm.data();
    cvt.len = static_cast<int>(bytes.size());
    if (SDL_ConvertAudio(&cvt) != 0)
      return nullptr;
    converted = static_cast<size_t>(cvt.len_cvt);
  }
  made->pcm.resize(converted);
  made->chunk = Mix_QuickLoad_RAW(made->pcm.data(), static_cast<Uint32>(made->pcm.size()));
  if (!made->chunk)
    return nullptr;
  Mix_Chunk* chunk = made->chunk;
  chunks_.emplace(clip->id(), std::move(made));
  return chunk;
}

// A channel that is neither playing nor paused. Choosing it ourselves lets its volume be set
// before the sound starts, so no buffer is mixed at the previous sound's volume.
int MixerAudioDevice::freeChannel() {
  const int count = channelCount();
  for (int channel = 0; channel < count; ++channel)
    if (!Mix_Playing(channel))
      return channel;
  if (count >= kMaxChannels)
    return -1;
  Mix_AllocateChannels(std::min(count * 2, kMaxChannels));
  return count;
}

int MixerAudioDevice::start(const std::shared_ptr<const AudioClip>& clip, bool loop, float gain) {
  Mix_Chunk* chunk = clip ? chunkFor(clip) : nullptr;
  if (!chunk)
    return -1;
  const int channel = freeChannel();
  if (channel < 0)
    return -1;
  Mix_Volume(channel, mixerVolume(gain));
  return Mix_PlayChannel(channel, chunk, loop ? -1 : 0);
}

void MixerAudioDevice::halt(int handle) {
  if (valid(handle))
    Mix_HaltChannel(handle);
}

void MixerAudioDevice::setGain(int handle, float gain) {
  if (valid(handle))
    Mix_Volume(handle, mixerVolume(gain));
}

void MixerAudioDevice::suspend(int handle, bool suspended) {
  if (!valid(handle))
    return;
  if (suspended)
    Mix_Pause(handle);
  else
    Mix_Resume(handle);
}

void MixerAudioDevice::stopAfter(int handle, double seconds) {
  if (!valid(handle))
    return;
  // The mixer counts whole milliseconds; 0 takes an expiry back, so a due stop is at least 1.
  const int ms = seconds < 0.0 ? 0 : std::max(1, static_cast<int>(std::lround(seconds * 1000.0)));
  Mix_ExpireChannel(handle, ms);
}

}  // namespace orbek
