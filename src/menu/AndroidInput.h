#pragma once

#include <cstdint>

#include "platform/scene/Component.h"

namespace orbek {

template <class T>
class TypeBuilder;

// The Back key: the phone's Back key (Escape on the desktop) or the Oculus headset's Back
// button. It returns to the start menu, quits, or does nothing, as the scene sets it. On the
// Oculus headset only a short press counts (a long one opens the headset's own menu), so
// there the press is timed in physics steps and acts on release.
class AndroidInput : public Component {
 public:
  enum class ButtonEvents : int32_t { exit = 0, loadMenu = 1, none = 2 };

  // The longest Oculus Back press that still counts, in physics steps (0.7 s at 50 a second).
  static constexpr int32_t kLongestShortPress = 35;

  const char* typeName() const override { return "AndroidInput"; }
  static void reflect(TypeBuilder<AndroidInput>& t);

  // ---- scene-set
  ButtonEvents buttonEvents = ButtonEvents::exit;

  // ---- run-time state
  bool press = false;  // an Oculus Back press is being timed
  int32_t t = 0;       // physics steps counted during that press

  // What the Back key does.
  void Logic();

  void onFrame() override;
  void onPhysicsStep() override;

 private:
  static bool backWentDown();
  static bool backWentUp();
};

}  // namespace orbek
