/*
 * Hands this component's node to the audio system while enabled.
 */
#include "platform/audio/AudioListener.h"

#include "platform/audio/AudioSystem.h"
#include "platform/scene/Engine.h"
#include "platform/scene/TypeBuilder.h"

namespace orbek {

void AudioListener::reflect(TypeBuilder<AudioListener>& /*t*/) {}

void AudioListener::onEnable() {
  engine().system<AudioSystem>().setListener(&node());
}

void AudioListener::onDisable() {
  // Only the current listener clears it: if B was enabled after A, disabling A leaves B.
  if (AudioSystem* audio = engine().findSystem<AudioSystem>();
      audio && audio->listener() == &node())
    audio->setListener(nullptr);
}

}  // namespace orbek
