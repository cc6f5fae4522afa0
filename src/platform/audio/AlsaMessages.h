#pragma once

namespace orbek {

// ALSA writes its own complaints straight to the terminal (nine lines on a machine with no
// sound card, before the sound output gives up), which tell a player nothing the game does
// not say itself in one line. quiet() hands them to a handler that drops them; the game's
// own log says when it plays without sound. Nothing happens where ALSA is not used.
class AlsaMessages {
 public:
  static void quiet();
};

}  // namespace orbek
