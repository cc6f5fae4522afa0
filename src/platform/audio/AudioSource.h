#pragma once

#include <memory>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSystem.h"
#include "platform/scene/Component.h"

namespace orbek {

template <class T>
class TypeBuilder;

// Plays clips for a scene object: its own clip (play, stop, loop) and any number of
// overlapping one-shots. Only an active and enabled source sounds: play and playOneShot do
// nothing on an inactive object or a disabled source, and disabling or destroying the source
// stops everything it plays. With playOnAwake it starts its clip each time it is enabled.
// Changes of volume and mute apply at once to everything playing, one-shots included.
// Its sound space (spatialBlend, minDistance, maxDistance, rolloff; see SoundSpace) says
// whether it sounds from its object's place or head-locked; the default is head-locked, and
// changes apply from the next frame to everything playing.
class AudioSource : public Component {
 public:
  const char* typeName() const override { return "AudioSource"; }
  static void reflect(TypeBuilder<AudioSource>& t);

  const std::shared_ptr<const AudioClip>& clip() const { return clip_; }
  // A different clip stops the one playing; one-shots play on.
  void setClip(std::shared_ptr<const AudioClip> clip);
  bool loop() const { return loop_; }
  // Also for the clip already playing: turned off, it ends at the end of its current pass.
  void setLoop(bool loop);
  float volume() const { return volume_; }
  void setVolume(float volume);  // clamped to [0, 1]
  bool mute() const { return mute_; }
  void setMute(bool mute);
  bool playOnAwake() const { return playOnAwake_; }
  void setPlayOnAwake(bool playOnAwake) { playOnAwake_ = playOnAwake; }
  const SoundSpace& space() const { return space_; }
  void setSpace(const SoundSpace& space);

  // Starts the clip from the beginning (again, if it was playing). No clip: nothing.
  void play();
  // Stops the clip and the one-shots.
  void stop();
  // Plays a clip over whatever plays, at volume x volumeScale, never looping.
  void playOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale = 1.0f);
  // True while the clip or a one-shot sounds: a looping clip until stopped, a clip once
  // through until its length has passed on the audio clock.
  bool isPlaying() const;

  void onCreate() override;
  void onEnable() override;
  void onDisable() override;
  void onPause() override;
  void onResume() override;

 private:
  AudioSystem* audio() const;
  float level() const { return mute_ ? 0.0f : volume_; }

  std::shared_ptr<const AudioClip> clip_;
  bool loop_ = false;
  float volume_ = 1.0f;
  bool mute_ = false;
  bool playOnAwake_ = true;
  float spatialBlend_ = SoundSpace{}.spatialBlend;
  float minDistance_ = SoundSpace{}.minDistance;
  float maxDistance_ = SoundSpace{}.maxDistance;
  float rolloff_ = SoundSpace{}.rolloff;
  SoundSpace space_;  // the four above, checked; the voices read it
  VoiceId voice_ = 0;
};

}  // namespace orbek
