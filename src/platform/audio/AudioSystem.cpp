/*
 * Runs a table of voices against a clock that stops during application pauses, and mirrors each
 * change to the device. startVoice fills a slot, beginFrame frees the slots of ended voices and
 * restarts those that began to loop late, and render moves listener and voices to their nodes and
 * sends the resulting gains. Callers hold ids rather than pointers, because slots are reused and
 * the table can grow. The device never decides whether a voice is still playing; the clock and the
 * clip length do.
 */
#include "platform/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "platform/audio/AlsaMessages.h"
#include "platform/audio/NullAudioDevice.h"
#include "platform/audio/OpenAlAudioDevice.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Node.h"

namespace orbek {
namespace {

enum class DeviceWanted { Output, Null, Loopback };
DeviceWanted deviceWanted = DeviceWanted::Output;
OpenAlAudioDevice::LoopbackOptions loopback;

// The nearest a sound's minimum distance may be: nearer, the fall-off would have no floor.
constexpr float kNearestMinDistance = 0.01f;
// The fastest a sound or the head is taken to move: a jump of a recycled or teleported object
// would otherwise shift its pitch wildly for a frame.
constexpr float kFastestDopplerSpeed = 120.0f;

// Velocity from a move over a frame; none for the first frame or a frame without time.
glm::vec3 velocityOf(const glm::vec3& from, const glm::vec3& to, float dt) {
  if (dt <= 0.0f)
    return glm::vec3(0.0f);
  const glm::vec3 velocity = (to - from) / dt;
  // Too fast a move counts as a jump and gives no velocity at all, rather than a capped one: 3
  // units in 0.02 s is 150, so zero, while 1 unit in 0.02 s stays 50.
  return glm::length(velocity) > kFastestDopplerSpeed ? glm::vec3(0.0f) : velocity;
}

// Voices made room for at the start, so that a burst of sounds does not grow the table in play.
constexpr std::size_t kReservedVoices = 32;

uint32_t slotOf(VoiceId id) {
  return static_cast<uint32_t>(id & 0xffffffffu);
}

}  // namespace

void AudioSystem::resetClassState() {
  deviceWanted = DeviceWanted::Output;
  loopback = {};
}

SoundSpace SoundSpace::sanitised() const {
  SoundSpace s = *this;
  s.spatialBlend = std::clamp(s.spatialBlend, 0.0f, 1.0f);
  // The minimum is settled before the maximum is compared with it, so the clamp in distanceGain
  // gets its bounds in order and its divisor stays above zero.
  s.minDistance = std::max(s.minDistance, kNearestMinDistance);
  s.maxDistance = std::max(s.maxDistance, s.minDistance);
  s.rolloff = std::max(s.rolloff, 0.0f);
  return s;
}

float SoundSpace::distanceGain(float distance) const {
  const float d = std::clamp(distance, minDistance, maxDistance);
  // With minDistance 1 and rolloff 1, a distance of 4 gives 1 / (1 + 3) = 0.25. Beyond maxDistance
  // the gain stays at its value there instead of falling to silence.
  return minDistance / (minDistance + rolloff * (d - minDistance));
}

float SoundSpace::blendedGain(float distance) const {
  // At blend 0.5 and a fall-off of 0.25 this is 0.5 + 0.5 * 0.25 = 0.625.
  return 1.0f - spatialBlend + spatialBlend * distanceGain(distance);
}

void AudioSystem::useNullDevice(bool useNull) {
  // Passing false selects the sound card, so it also cancels an earlier loopback choice.
  deviceWanted = useNull ? DeviceWanted::Null : DeviceWanted::Output;
}

bool AudioSystem::nullDeviceChosen() {
  return deviceWanted == DeviceWanted::Null;
}

void AudioSystem::useLoopbackDevice(bool hrtf, bool limiter) {
  deviceWanted = DeviceWanted::Loopback;
  loopback.hrtf = hrtf;
  loopback.limiter = limiter;
}

std::unique_ptr<AudioDevice> AudioSystem::openDevice() {
  if (deviceWanted == DeviceWanted::Null)
    return std::make_unique<NullAudioDevice>();
  // Has to come before the device is opened, since opening is when ALSA would complain.
  AlsaMessages::quiet();
  std::string whyNot;
  auto device = deviceWanted == DeviceWanted::Loopback
                    ? OpenAlAudioDevice::openLoopback(whyNot, loopback)
                    : OpenAlAudioDevice::openOutput(whyNot);
  if (!device) {
    // Said once a process: a later engine (a test, a restart) finds the same missing card.
    static bool saidSilent = false;
    if (!saidSilent)
      log::info("No sound device (" + whyNot + "): playing without sound");
    saidSilent = true;
    return std::make_unique<NullAudioDevice>();
  }
  log::info("Sound: OpenAL Soft on \"" + device->deviceName() + "\" at " +
            std::to_string(device->frequency()) + " Hz, " +
            (device->hrtfName().empty() ? "no HRTF" : "HRTF \"" + device->hrtfName() + "\""));
  return device;
}

AudioSystem::AudioSystem(Engine& engine) : engine_(engine), device_(openDevice()) {
  voices_.reserve(kReservedVoices);
}

AudioSystem::~AudioSystem() {
  // Sounds are halted here, while device_ still exists; members are destroyed only after this
  // body.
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
  // While paused the clock stands at the moment of the pause. Paused at 10 s and resumed at 14 s,
  // suspendedTotal_ becomes 4, so at 15 s real time the clock reads 11.
  return (suspended_ ? suspendedAt_ : real) - suspendedTotal_;
}

float AudioSystem::gainOf(const Voice& voice) const {
  // Only the product is clamped, so a scale above 1 can make up for a low volume: 0.5 * 3 * 0.5
  // gives 0.75 at full distance gain.
  return std::clamp(voice.level * voice.scale * listenerVolume_ * voice.distanceGain, 0.0f, 1.0f);
}

float AudioSystem::voiceGain(VoiceId id) const {
  const Voice* voice = find(id);
  return voice ? gainOf(*voice) : 0.0f;
}

AudioSystem::Voice* AudioSystem::find(VoiceId id) {
  const uint32_t slot = slotOf(id);
  // The whole id must match, not just the slot: once a slot is freed or taken by another voice, an
  // old id finds nothing.
  return id && slot < voices_.size() && voices_[slot].id == id ? &voices_[slot] : nullptr;
}

const AudioSystem::Voice* AudioSystem::find(VoiceId id) const {
  return const_cast<AudioSystem*>(this)->find(id);
}

bool AudioSystem::ended(const Voice& voice, double now) const {
  return !voice.looping && now >= voice.passStart + voice.length;
}

VoiceId AudioSystem::startVoice(const void* owner, std::shared_ptr<const AudioClip> clip, bool loop,
                                float level, float scale, const Node* node,
                                const SoundSpace* space) {
  // An empty clip would have length 0, by which the pass calculations divide.
  if (!clip || clip->frames() == 0)
    return 0;
  auto free = std::find_if(voices_.begin(), voices_.end(), [](const Voice& v) { return !v.id; });
  // Growing the table may move it, so Voice pointers and references must not be kept across a call
  // to startVoice.
  if (free == voices_.end())
    free = voices_.insert(voices_.end(), Voice{});
  const auto slot = static_cast<uint32_t>(free - voices_.begin());
  Voice& voice = *free;
  // Generation in the high half, slot in the low: generation 5 in slot 2 gives 0x500000002.
  // Generations start at 1, which keeps the first voice in slot 0 from getting id 0.
  voice.id = (static_cast<VoiceId>(nextGeneration_++) << 32) | slot;
  voice.owner = owner;
  // Read before the clip is moved from on the next line.
  voice.length = clip->lengthSeconds();
  voice.clip = std::move(clip);
  voice.passStart = now();
  voice.looping = loop;
  voice.deviceLooping = loop;
  voice.level = level;
  voice.scale = std::max(scale, 0.0f);
  voice.node = node;
  voice.space = space;
  voice.placedBefore = false;
  voice.distanceGain = 1.0f;
  // Started silent, so that nothing is heard at the wrong place or loudness before the two calls
  // below set them.
  voice.handle = device_->start(voice.clip, loop, 0.0f);
  forgetHandleElsewhere(voice.handle, voice);
  placeVoice(voice, 0.0f);  // from its first sample where its object is, at its loudness there
  device_->setGain(voice.handle, gainOf(voice));
  // A voice started during a pause is held like the others; its passStart is the stopped clock.
  if (suspended_)
    device_->suspend(voice.handle, true);
  return voice.id;
}

void AudioSystem::forgetHandleElsewhere(int handle, const Voice& holder) {
  if (handle < 0)
    return;
  // The device may give a number out again after a sound ended by itself. Without this, retiring
  // the old voice would halt the new sound.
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
  // Emptying the slot frees it and lets go of the clip. The table is not shortened, so other slots
  // keep their index and loops may retire voices as they go.
  voice = Voice{};
}

void AudioSystem::stopVoice(VoiceId id) {
  if (Voice* voice = find(id))
    retire(*voice);
}

void AudioSystem::setVoiceLooping(VoiceId id, bool loop) {
  Voice* voice = find(id);
  const double t = now();
  // An ended voice that beginFrame has not yet cleared is not revived by turning looping on.
  if (!voice || voice->looping == loop || ended(*voice, t))
    return;
  if (loop) {
    voice->looping = true;
    // If the device plays the clip once instead, nothing is sent now; beginFrame restarts it when
    // the pass is over.
    if (voice->deviceLooping)
      device_->stopAfter(voice->handle, -1.0);  // takes back an end set earlier
    return;
  }
  // Moves passStart to the current pass, so that ended() measures from there. A 2 s clip begun at
  // 0 and turned off at 5 has done 2 passes: passStart is 4, the end is 6, and the device stops
  // after 1 s.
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
  // Whole passes are added instead of starting from now, so a late frame does not shift the time
  // line: a 2 s clip restarted at 2.1 keeps passStart 2.
  voice.passStart += passes * voice.length;
  device_->halt(voice.handle);
  voice.handle = device_->start(voice.clip, true, gainOf(voice));
  forgetHandleElsewhere(voice.handle, voice);
  // The voice is placed anew without a velocity, as at its first start.
  voice.placedBefore = false;
  placeVoice(voice, 0.0f);
  if (suspended_)
    device_->suspend(voice.handle, true);
  voice.deviceLooping = true;
}

void AudioSystem::beginFrame() {
  // Comes first so that t below is already the held clock, and no voice ends during a pause.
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

void AudioSystem::setListener(const Node* head) {
  // A different node starts without a velocity; otherwise the step from the old head to the new
  // would be heard as movement.
  if (head != listener_)
    listenerPlacedBefore_ = false;
  listener_ = head;
}

bool AudioSystem::isPlaced(const Voice& voice) const {
  return listener_ && voice.node && voice.space && voice.space->spatialBlend > 0.0f;
}

void AudioSystem::placeListener(float dt) {
  if (!listener_)
    return;
  ListenerPlace place;
  place.position = listener_->position();
  place.forward = listener_->forward();
  place.up = listener_->up();
  if (listenerPlacedBefore_)
    place.velocity = velocityOf(listenerLastPosition_, place.position, dt);
  listenerLastPosition_ = place.position;
  listenerPlacedBefore_ = true;
  device_->placeListener(place);
}

void AudioSystem::placeVoice(Voice& voice, float dt) {
  VoicePlace place;
  float distanceGain = 1.0f;
  if (isPlaced(voice)) {
    place.placed = true;
    place.position = voice.node->position();
    if (voice.placedBefore)
      place.velocity = velocityOf(voice.lastPosition, place.position, dt);
    voice.lastPosition = place.position;
    voice.placedBefore = true;
    // Distance goes into the gain here because the device does no fall-off itself. A head-locked
    // voice keeps 1.
    distanceGain = voice.space->blendedGain(glm::distance(place.position, listener_->position()));
  }
  voice.distanceGain = distanceGain;
  device_->place(voice.handle, place);
}

void AudioSystem::render() {
  // Voices run on real time: so do their velocities.
  const float dt = suspended_ ? 0.0f : Time::unscaledDeltaTime();
  placeListener(dt);
  for (Voice& voice : voices_)
    if (voice.id) {
      placeVoice(voice, dt);
      // Sent after placeVoice, which has just renewed the distance gain that gainOf multiplies in.
      device_->setGain(voice.handle, gainOf(voice));
    }
}

}  // namespace orbek
