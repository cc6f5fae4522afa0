/*
 * Registers the scene module's class-state resets first, then the one that restores the audio
 * device choice.
 */
#include "platform/audio/AudioClassState.h"

#include "platform/audio/AudioSystem.h"
#include "platform/core/ClassState.h"
#include "platform/scene/SceneClassState.h"

namespace orbek {

void registerAudioClassState() {
  registerSceneClassState();
  ClassState::add(&AudioSystem::resetClassState);
}

}  // namespace orbek
