#pragma once

#include "platform/scene/Component.h"

namespace orbek {

template <class T>
class TypeBuilder;

// The player's ears: placed sounds are heard from this object's place and facing (the head
// camera). The listener enabled last is the one heard through; with none, every sound is
// head-locked.
class AudioListener : public Component {
 public:
  const char* typeName() const override { return "AudioListener"; }
  static void reflect(TypeBuilder<AudioListener>& t);

  void onEnable() override;
  void onDisable() override;
};

}  // namespace orbek
