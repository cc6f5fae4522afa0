#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioDevice.h"
#include "platform/scene/EngineSystem.h"

namespace orbek {

class Engine;
class Node;

// How a source's sound sits in space. spatialBlend 0 is head-locked (music, UI), 1 wholly
// placed at its object: from the object's direction, its loudness falling with distance as
// minDistance / (minDistance + rolloff * (d - minDistance)) for d clamped to [minDistance,
// maxDistance], its pitch shifted as it passes. In between, the loudness blends the two
// (1 - b + b * fall-off) and the direction is the object's.
struct SoundSpace {
  float spatialBlend = 0.0f;
  float minDistance = 1.0f;
  float maxDistance = 500.0f;
  float rolloff = 1.0f;

  // Clamps out-of-range scene data: blend to [0, 1], distances positive and in order, rolloff
  // not negative.
  SoundSpace sanitised() const;
  // The fall-off with distance alone (1 within minDistance).
  float distanceGain(float distance) const;
  // The gain distance gives with the blend applied.
  float blendedGain(float distance) const;
};

// Names one sounding of a clip; 0 names none.
using VoiceId = uint64_t;

// The engine's sound: keeps the time line of every voice (a clip sounding for a source) and
// has a device sound them. Voices run on real time, so the time scale neither speeds nor
// stops them, and they hold while the application is paused. Whether a voice still plays is
// worked out from that clock, not asked of the sound card: a run is the same with the null
// device as with a real one, and headless tests drive it with Engine::advanceFrame.
//
// The device is chosen when the system is made (on first use, Engine::system<AudioSystem>()):
// the null device when useNullDevice() was called (headless runs), OpenAL's loopback when
// useLoopbackDevice() was (tests that listen to the mix), else the sound card through OpenAL
// Soft, falling back to the null device with one info line when it cannot open. Which device
// and HRTF play is logged once.
//
// At the end of each frame the listener follows the enabled AudioListener's node (the head)
// and every placed voice its source's node; with no listener every voice is head-locked.
class AudioSystem : public EngineSystem {
 public:
  explicit AudioSystem(Engine& engine);
  ~AudioSystem() override;

  // The choice for systems made from now on (class-wide; a test's reset returns it to false).
  static void useNullDevice(bool useNull = true);
  static bool nullDeviceChosen();
  // The next systems render into OpenAL's loopback device (see OpenAlAudioDevice::render).
  static void useLoopbackDevice(bool hrtf = true, bool limiter = true);

  AudioDevice& device() const { return *device_; }

  // True when sounds reach a sound card.
  bool audible() const { return device_->audible(); }

  // The listener's (master) volume over every voice, 0..1 (clamped).
  float listenerVolume() const { return listenerVolume_; }
  void setListenerVolume(float volume);

  // ---- voices (AudioSource drives these; `owner` groups the voices of one source)
  // Starts the clip at gain level x scale x listener volume (clamped to 1). A missing or
  // empty clip starts nothing and returns 0.
  // A placed voice (`node` given, space.spatialBlend above 0) follows the node until it ends;
  // the node and the space must outlive the voice (a source stops its voices when disabled).
  VoiceId startVoice(const void* owner, std::shared_ptr<const AudioClip> clip, bool loop,
                     float level, float scale = 1.0f, const Node* node = nullptr,
                     const SoundSpace* space = nullptr);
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
  // The gain the device plays the voice at (level, scale, listener volume and distance).
  float voiceGain(VoiceId id) const;

  // ---- the listener (AudioListener drives these): the ears follow this node, or none.
  void setListener(const Node* head);
  const Node* listener() const { return listener_; }

  // The clock voices run on: real time since start, less the time spent paused.
  double now() const;
  // Holds or continues every voice to match Engine::paused(); the sources call it from their
  // pause and resume hooks, and every frame checks it too.
  void syncApplicationPause();

  void beginFrame() override;
  // Places the listener and the voices where the frame left their nodes.
  void render() override;

  // Returns the class-wide state to how a fresh process has it; listed with the module's
  // other class-state resets so the test harness can start every test clean.
  static void resetClassState();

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
    float distanceGain = 1.0f;
    const Node* node = nullptr;
    const SoundSpace* space = nullptr;
    glm::vec3 lastPosition{0.0f};
    bool placedBefore = false;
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
  bool isPlaced(const Voice& voice) const;
  void placeListener(float dt);
  void placeVoice(Voice& voice, float dt);

  Engine& engine_;
  std::unique_ptr<AudioDevice> device_;
  std::vector<Voice> voices_;
  uint32_t nextGeneration_ = 1;
  float listenerVolume_ = 1.0f;
  const Node* listener_ = nullptr;
  glm::vec3 listenerLastPosition_{0.0f};
  bool listenerPlacedBefore_ = false;
  bool suspended_ = false;
  double suspendedAt_ = 0.0;
  double suspendedTotal_ = 0.0;
};

}  // namespace orbek
