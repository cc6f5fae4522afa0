#include "platform/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AlsaMessages.h"
#include "platform/audio/MixerAudioDevice.h"
#include "platform/audio/NullAudioDevice.h"
#include "platform/core/ClassState.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/scene/Engine.h"

namespace orbek {
namespace {

bool nullDeviceWanted = false;

ORBEK_CLASS_STATE([] { nullDeviceWanted = false; });

// Voices made room for at the start, so that a burst of sounds does not grow the table in play.
constexpr std::size_t kReservedVoices = 32;

uint32_t slotOf(VoiceId id) {
  return static_cast<uint32_t>(id & 0xffffffffu);
}

}  // namespace

void AudioSystem::useNullDevice(bool useNull) {
  nullDeviceWanted = useNull;
}

bool AudioSystem::nullDeviceChosen() {
  return nullDeviceWanted;
}

std::unique_ptr<AudioDevice> AudioSystem::openDevice() {
  if (nullDeviceWanted)
    return std::make_unique<NullAudioDevice>();
  AlsaMessages::quiet();
  std::string whyNot;
  if (auto mixer = MixerAudioDevice::open(whyNot))
    return mixer;
  // Said once a process: a later engine (a test, a restart) finds the same missing card.
  static bool saidSilent = false;
  if (!saidSilent)
    log::info("No sound device (" + whyNot + "): playing without sound");
  saidSilent = true;
  return std::make_unique<NullAudioDevice>();
}

AudioSystem::AudioSystem(Engine& engine) : engine_(engine), device_(openDevice()) {
  voices_.reserve(kReservedVoices);
}

AudioSystem::~AudioSystem() {
  for (Voice& voice : voices_)
    if (voice.id)
      retire(voice);
}

void AudioSystem::setListenerVolume(float volume) {
  listenerVolume_ = std::clamp(volume, 0.0f, 1.0f);
  for (const Voice& voice : voices_)
    if (voice.id)
      device_->setGain(voice.handle, gainOf(voice));
}

double AudioSystem::now() const {
  const double real = Time::realtimeSinceStartup();
  return (suspended_ ? suspendedAt_ : real) - suspendedTotal_;
}

float AudioSystem::gainOf(const Voice& voice) const {
  return std::clamp(voice.level * voice.scale * listenerVolume_, 0.0f, 1.0f);
}

AudioSystem::Voice* AudioSystem::find(VoiceId id) {
  const uint32_t slot = slotOf(id);
  return id && slot < voices_.size() && voices_[slot].id == id ? &voices_[slot] : nullptr;
}

const AudioSystem::Voice* AudioSystem::find(VoiceId id) const {
  return const_cast<AudioSystem*>(this)->find(id);
}

bool AudioSystem::ended(const Voice& voice, double now) const {
  return !voice.looping && now >= voice.passStart + voice.length;
}

VoiceId AudioSystem::startVoice(const void* owner, std::shared_ptr<const AudioClip> clip, bool loop,
                                float level, float scale) {
  if (!clip || clip->frames() == 0)
    return 0;
  auto free = std::find_if(voices_.begin(), voices_.end(), [](const Voice& v) { return !v.id; });
  if (free == voices_.end())
    free = voices_.insert(voices_.end(), Voice{});
  const auto slot = static_cast<uint32_t>(free - voices_.begin());
  Voice& voice = *free;
  voice.id = (static_cast<VoiceId>(nextGeneration_++) << 32) | slot;
  voice.owner = owner;
  voice.length = clip->lengthSeconds();
  voice.clip = std::move(clip);
  voice.passStart = now();
  voice.looping = loop;
  voice.deviceLooping = loop;
  voice.level = level;
  voice.scale = std::max(scale, 0.0f);
  voice.handle = device_->start(voice.clip, loop, gainOf(voice));
  forgetHandleElsewhere(voice.handle, voice);
  if (suspended_)
    device_->suspend(voice.handle, true);
  return voice.id;
}

void AudioSystem::forgetHandleElsewhere(int handle, const Voice& holder) {
  if (handle < 0)
    return;
  for (Voice& other : voices_)
    if (other.id && &other != &holder && other.handle == handle)
      other.handle = -1;
}

bool AudioSystem::voicePlaying(VoiceId id) const {
  const Voice* voice = find(id);
  return voice && !ended(*voice, now());
}

void AudioSystem::retire(Voice& voice) {
  device_->halt(voice.handle);
  voice = Voice{};
}

void AudioSystem::stopVoice(VoiceId id) {
  if (Voice* voice = find(id))
    retire(*voice);
}

void AudioSystem::setVoiceLooping(VoiceId id, bool loop) {
  Voice* voice = find(id);
  const double t = now();
  if (!voice || voice->looping == loop || ended(*voice, t))
    return;
  if (loop) {
    voice->looping = true;
    if (voice->deviceLooping)
      device_->stopAfter(voice->handle, -1.0);  // takes back an end set earlier
    return;
  }
  const double passes = std::floor((t - voice->passStart) / voice->length);
  voice->passStart += passes * voice->length;
  voice->looping = false;
  if (voice->deviceLooping)
    device_->stopAfter(voice->handle, voice->passStart + voice->length - t);
}

bool AudioSystem::ownerPlaying(const void* owner) const {
  const double t = now();
  return std::any_of(voices_.begin(), voices_.end(), [&](const Voice& voice) {
    return voice.id && voice.owner == owner && !ended(voice, t);
  });
}

void AudioSystem::stopOwner(const void* owner) {
  for (Voice& voice : voices_)
    if (voice.id && voice.owner == owner)
      retire(voice);
}

void AudioSystem::setOwnerLevel(const void* owner, float level) {
  for (Voice& voice : voices_)
    if (voice.id && voice.owner == owner) {
      voice.level = level;
      device_->setGain(voice.handle, gainOf(voice));
    }
}

int AudioSystem::playingVoiceCount() const {
  const double t = now();
  return static_cast<int>(std::count_if(
      voices_.begin(), voices_.end(), [t, this](const Voice& v) { return v.id && !ended(v, t); }));
}

void AudioSystem::syncApplicationPause() {
  const bool paused = engine_.paused();
  if (paused == suspended_)
    return;
  const double real = Time::realtimeSinceStartup();
  if (paused)
    suspendedAt_ = real;
  else
    suspendedTotal_ += real - suspendedAt_;
  suspended_ = paused;
  for (const Voice& voice : voices_)
    if (voice.id)
      device_->suspend(voice.handle, paused);
}

// A voice told to loop after it began without looping: the device played it once, so it
// starts again, looping, once that pass is over.
void AudioSystem::restartAsLoop(Voice& voice, double now) {
  const double passes = std::floor((now - voice.passStart) / voice.length);
  voice.passStart += passes * voice.length;
  device_->halt(voice.handle);
  voice.handle = device_->start(voice.clip, true, gainOf(voice));
  forgetHandleElsewhere(voice.handle, voice);
  if (suspended_)
    device_->suspend(voice.handle, true);
  voice.deviceLooping = true;
}

void AudioSystem::beginFrame() {
  syncApplicationPause();
  const double t = now();
  for (Voice& voice : voices_) {
    if (!voice.id)
      continue;
    if (ended(voice, t))
      retire(voice);
    else if (voice.looping && !voice.deviceLooping && t >= voice.passStart + voice.length)
      restartAsLoop(voice, t);
  }
}

}  // namespace orbek
