#pragma once

#include "platform/scene/Engine.h"
#include "settings/ORBEKSittings.h"

namespace orbek::testing {

// Registers a settings asset in the game mode a test wants.
inline void registerModeForTest(Engine& engine, ORBEKSittings::modesGame mode) {
  auto* settings = engine.createObject("Settings").addComponent<ORBEKSittings>();
  settings->Inicializate();
  ORBEKSittings::modeGame(mode);
}

}  // namespace orbek::testing
