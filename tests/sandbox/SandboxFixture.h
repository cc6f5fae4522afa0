#pragma once

#include <gtest/gtest.h>

#include "GameComponents.h"

#include "platform/scene/ContentDirectory.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneLoader.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/SceneObject.h"

namespace orbek::testing {

// Everything the sandbox scene names, registered as the application registers it.
inline void registerSandboxScene() {
  registerGameComponents();
  ContentDirectory::set(ORBEK_CONTENT_DIR);
}

// Loads content/scenes/Sandbox.json into the engine; false with the reason in lastError().
inline bool loadSandbox(Engine& engine) {
  SceneLoader::registerScene(engine.scenes(), "Sandbox");
  return engine.scenes().loadScene("Sandbox");
}

}  // namespace orbek::testing
