#include "platform/audio/NullAudioDevice.h"

namespace orbek {

int NullAudioDevice::start(const std::shared_ptr<const AudioClip>& /*clip*/, bool /*loop*/,
                           float /*gain*/) {
  return -1;
}

}  // namespace orbek
