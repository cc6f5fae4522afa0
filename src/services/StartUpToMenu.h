#pragma once

#include <cstdint>

#include "platform/scene/Component.h"
#include "platform/scene/Sequence.h"

namespace orbek {

template <class T>
class TypeBuilder;

// The start-up scene's last step: once every component of the scene has started (the
// settings decided the mode, the tracking and calibration components marked themselves to
// stay), keeps the tracking manager for the process and enters the main menu.
class StartUpToMenu : public Component {
 public:
  const char* typeName() const override { return "StartUpToMenu"; }
  static void reflect(TypeBuilder<StartUpToMenu>& t);

  // Frames the start-up scene is shown before the menu; at least one, so that every start
  // hook of the scene has run.
  int32_t framesBeforeMenu = 1;

  void onStart() override;

 private:
  Sequence enterMenu();
};

}  // namespace orbek
