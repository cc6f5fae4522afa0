#pragma once

#include <memory>

#include "platform/audio/AudioClip.h"

namespace orbek {

// Where voices sound. The audio system keeps the time line of every voice itself (so that a
// run is the same with or without a sound card); a device only makes the noise. Handles name
// a sound on the device; a negative handle names none, and every operation ignores it.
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
};

}  // namespace orbek
