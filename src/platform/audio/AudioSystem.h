#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioDevice.h"
#include "platform/scene/EngineSystem.h"

namespace orbek {

class Engine;

// Names one sounding of a clip; 0 names none.
using VoiceId = uint64_t;

// The engine's sound: keeps the time line of every voice (a clip sounding for a source) and
// has a device sound them. Voices run on real time, so the time scale neither speeds nor
// stops them, and they hold while the application is paused. Whether a voice still plays is
// worked out from that clock, not asked of the sound card: a run is the same with the null
// device as with a real one, and headless tests drive it with Engine::advanceFrame.
//
// The device is chosen when the system is made (on first use, Engine::system<AudioSystem>()):
// the null device when useNullDevice() was called (headless runs), else the sound card
// through SDL2_mixer, falling back to the null device with one info line when it cannot open.
class AudioSystem : public EngineSystem {
 public:
  explicit AudioSystem(Engine& engine);
  ~AudioSystem() override;

  // The choice for systems made from now on (class-wide; a test's reset returns it to false).
  static void useNullDevice(bool useNull = true);
  static bool nullDeviceChosen();

  // True when sounds reach a sound card.
  bool audible() const { return device_->audible(); }

  // The listener's (master) volume over every voice, 0..1 (clamped).
  float listenerVolume() const { return listenerVolume_; }
  void setListenerVolume(float volume);

  // ---- voices (AudioSource drives these; `owner` groups the voices of one source)
  // Starts the clip at gain level x scale x listener volume (clamped to 1). A missing or
  // empty clip starts nothing and returns 0.
  VoiceId startVoice(const void* owner, std::shared_ptr<const AudioClip> clip, bool loop,
                     float level, float scale = 1.0f);
  bool voicePlaying(VoiceId id) const;
  void stopVoice(VoiceId id);
  // A voice that stops looping ends at the end of its current pass; one that starts looping
  // carries on past its end.
  void setVoiceLooping(VoiceId id, bool loop);
  bool ownerPlaying(const void* owner) const;
  void stopOwner(const void* owner);
  // The owner's volume (0 when muted) for all its voices, at once.
  void setOwnerLevel(const void* owner, float level);
  int playingVoiceCount() const;

  // The clock voices run on: real time since start, less the time spent paused.
  double now() const;
  // Holds or continues every voice to match Engine::paused(); the sources call it from their
  // pause and resume hooks, and every frame checks it too.
  void syncApplicationPause();

  void beginFrame() override;

 private:
  struct Voice {
    VoiceId id = 0;  // 0: a free slot
    const void* owner = nullptr;
    std::shared_ptr<const AudioClip> clip;
    double length = 0.0;
    double passStart = 0.0;  // clock at the start of the current (or first) pass
    bool looping = false;
    bool deviceLooping = false;  // how the device was told to play it
    float level = 1.0f;
    float scale = 1.0f;
    int handle = -1;
  };

  static std::unique_ptr<AudioDevice> openDevice();
  Voice* find(VoiceId id);
  const Voice* find(VoiceId id) const;
  bool ended(const Voice& voice, double now) const;
  float gainOf(const Voice& voice) const;
  void retire(Voice& voice);
  // Another voice still holding this device handle lost it when its sound ended by itself.
  void forgetHandleElsewhere(int handle, const Voice& holder);
  void restartAsLoop(Voice& voice, double now);

  Engine& engine_;
  std::unique_ptr<AudioDevice> device_;
  std::vector<Voice> voices_;
  uint32_t nextGeneration_ = 1;
  float listenerVolume_ = 1.0f;
  bool suspended_ = false;
  double suspendedAt_ = 0.0;
  double suspendedTotal_ = 0.0;
};

}  // namespace orbek
