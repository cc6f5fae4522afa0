/*
 * Ties each audio component type to the name the registry knows it by, through
 * ComponentRegistry::add.
 */
#include "platform/audio/AudioComponents.h"

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/ComponentRegistry.h"

namespace orbek {

void registerAudioComponents() {
  ComponentRegistry::add<AudioSource>("AudioSource");
  ComponentRegistry::add<AudioListener>("AudioListener");
}

}  // namespace orbek
