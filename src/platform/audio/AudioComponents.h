#pragma once

namespace orbek {

// Registers the audio components by their class names (AudioSource, AudioListener). Calling it
// again does nothing.
void registerAudioComponents();

}  // namespace orbek
