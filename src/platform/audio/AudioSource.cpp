/*
 * Turns a scene object's sound settings into voices of the AudioSystem, passing `this` as the
 * owner so that all its sounds can be stopped or re-levelled together. voice_ names only the
 * clip's own voice; one-shots are reachable through the owner alone. Voices keep pointers to the
 * node and to space_, so onDisable must stop them all before either goes away.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>

#include "platform/audio/AudioFieldCodecs.h"
#include "platform/scene/Engine.h"
#include "platform/scene/TypeBuilder.h"

namespace orbek {

AudioSystem* AudioSource::audio() const {
  // Looks the system up without creating it, hence the null checks in the callers.
  return engine().findSystem<AudioSystem>();
}

void AudioSource::reflect(TypeBuilder<AudioSource>& t) {
  t.field("clip", &AudioSource::clip_);
  t.field("loop", &AudioSource::loop_);
  t.field("volume", &AudioSource::volume_);
  t.field("mute", &AudioSource::mute_);
  t.field("playOnAwake", &AudioSource::playOnAwake_);
  t.field("spatialBlend", &AudioSource::spatialBlend_);
  t.field("minDistance", &AudioSource::minDistance_);
  t.field("maxDistance", &AudioSource::maxDistance_);
  t.field("rolloff", &AudioSource::rolloff_);
  t.operation("play", &AudioSource::play);
  t.operation("stop", &AudioSource::stop);
}

// The device opens while the scene loads rather than at the first sound of play. Scene data
// sets the volume and the sound space directly: checked here.
void AudioSource::onCreate() {
  engine().system<AudioSystem>();
  setVolume(volume_);
  setSpace({spatialBlend_, minDistance_, maxDistance_, rolloff_});
}

void AudioSource::setSpace(const SoundSpace& space) {
  // space_ is overwritten in place because playing voices hold its address; the next render()
  // reads the new values.
  space_ = space.sanitised();
  spatialBlend_ = space_.spatialBlend;
  minDistance_ = space_.minDistance;
  maxDistance_ = space_.maxDistance;
  rolloff_ = space_.rolloff;
}

void AudioSource::setClip(std::shared_ptr<const AudioClip> clip) {
  if (clip == clip_)
    return;
  clip_ = std::move(clip);
  if (AudioSystem* system = audio())
    system->stopVoice(voice_);
  voice_ = 0;
}

void AudioSource::setLoop(bool loop) {
  loop_ = loop;
  if (AudioSystem* system = audio())
    system->setVoiceLooping(voice_, loop);
}

void AudioSource::setVolume(float volume) {
  volume_ = std::clamp(volume, 0.0f, 1.0f);
  if (AudioSystem* system = audio())
    system->setOwnerLevel(this, level());
}

void AudioSource::setMute(bool mute) {
  mute_ = mute;
  if (AudioSystem* system = audio())
    system->setOwnerLevel(this, level());
}

void AudioSource::play() {
  if (!isActiveAndEnabled() || !clip_)
    return;
  AudioSystem& system = engine().system<AudioSystem>();
  // Ends only the clip's earlier voice; before the first play voice_ is 0, which finds none.
  system.stopVoice(voice_);
  voice_ = system.startVoice(this, clip_, loop_, level(), 1.0f, &node(), &space_);
}

void AudioSource::stop() {
  if (AudioSystem* system = audio())
    system->stopOwner(this);
  voice_ = 0;
}

void AudioSource::playOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale) {
  if (!isActiveAndEnabled() || !clip)
    return;
  // Volume and scale travel apart: at volume 0.5 and scale 0.8 the level is 0.4, and raising the
  // volume to 1 later gives 0.8.
  engine().system<AudioSystem>().startVoice(this, std::move(clip), false, level(), volumeScale,
                                            &node(), &space_);
}

bool AudioSource::isPlaying() const {
  const AudioSystem* system = audio();
  return system && system->ownerPlaying(this);
}

void AudioSource::onEnable() {
  if (playOnAwake_)
    play();
}

void AudioSource::onDisable() {
  stop();
}

void AudioSource::onPause() {
  // Several sources may call this for one pause; after the first, the state already matches and
  // nothing happens.
  if (AudioSystem* system = audio())
    system->syncApplicationPause();
}

void AudioSource::onResume() {
  if (AudioSystem* system = audio())
    system->syncApplicationPause();
}

}  // namespace orbek
