#pragma once

#include "platform/audio/AudioDevice.h"

namespace orbek {

// No sound at all, and no SDL: headless runs and machines without a sound card.
class NullAudioDevice : public AudioDevice {
 public:
  bool audible() const override { return false; }
  int start(const std::shared_ptr<const AudioClip>& clip, bool loop, float gain) override;
  void halt(int) override {}
  void setGain(int, float) override {}
  void suspend(int, bool) override {}
  void stopAfter(int, double) override {}
};

}  // namespace orbek
