#pragma once

#include "platform/scene/Component.h"

namespace orbek {

template <class T>
class TypeBuilder;

// A fingertip of the tracked player in the menu: follows the current user's right or left
// fingertip joint, placed in the game world as the avatar places its joints (through the
// sensor's pitch and height), so the menu's buttons can be pressed by hand. Its parent stands
// for the sensor's room: the scene puts and turns it so the player faces the menu. Keeps its
// last place while nobody is tracked. Owns nothing.
class SkeletonFingertip : public Component {
 public:
  // The tracker's positions are millimetres; the world's units are metres.
  static constexpr float kMetresPerMillimetre = 0.001f;

  const char* typeName() const override { return "SkeletonFingertip"; }
  static void reflect(TypeBuilder<SkeletonFingertip>& t);

  bool rightHand = true;  // follow the right fingertip, else the left

  void onFrame() override;
};

}  // namespace orbek
