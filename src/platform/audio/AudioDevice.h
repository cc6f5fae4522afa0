#pragma once

#include <memory>

#include <glm/vec3.hpp>

#include "platform/audio/AudioClip.h"

namespace orbek {

// Where the ears are, in world space: the head's position, its facing and top, and how fast
// it moves (for Doppler).
struct ListenerPlace {
  glm::vec3 position{0.0f};
  glm::vec3 forward{0.0f, 0.0f, 1.0f};
  glm::vec3 up{0.0f, 1.0f, 0.0f};
  glm::vec3 velocity{0.0f};
};

// Where one sound comes from. A head-locked sound plays as it is recorded, the same whichever
// way the head turns (music, UI); a placed one comes from its world position, turned to the
// listener's ears, its pitch shifted by its velocity against the listener's.
struct VoicePlace {
  bool placed = false;
  glm::vec3 position{0.0f};
  glm::vec3 velocity{0.0f};
};

// Where voices sound. The audio system keeps the time line of every voice itself (so that a
// run is the same with or without a sound card); a device only makes the noise. Handles name
// a sound on the device; a negative handle names none, and every operation ignores it.
// Loudness over distance is the audio system's: a device gets it in the gain.
class AudioDevice {
 public:
  virtual ~AudioDevice() = default;

  // False for the null device.
  virtual bool audible() const = 0;
  // Starts the clip from its beginning at gain 0..1, repeating until halted when `loop`.
  // Returns the sound's handle, or -1 when it cannot sound.
  virtual int start(const std::shared_ptr<const AudioClip>& clip, bool loop, float gain) = 0;
  virtual void halt(int handle) = 0;
  virtual void setGain(int handle, float gain) = 0;
  virtual void suspend(int handle, bool suspended) = 0;
  // The sound stops after `seconds` (a looping one at the end of its current pass); a
  // negative value takes such a stop back.
  virtual void stopAfter(int handle, double seconds) = 0;
  virtual void placeListener(const ListenerPlace& /*listener*/) {}
  virtual void place(int /*handle*/, const VoicePlace& /*place*/) {}
};

}  // namespace orbek
