#pragma once

#include <memory>
#include <string>

namespace orbek {

class Engine;
class Scene;
class SceneFile;
class SceneManager;

// Scene files as scenes of the SceneManager. The application registers its components
// (ComponentRegistry::add, EnumRegistry::add), points ContentDirectory at its content folder
// and registers each scene by name, in build order:
//   SceneLoader::registerScene(engine.scenes(), "Game");   // content/scenes/Game.json
// loadScene("Game") then reads and builds the file. A bad file is refused whole, with the
// file and line and column or object path and what is wrong (SceneManager logs it, and the
// loaded scene stays as it was).
class SceneLoader {
 public:
  // The file is read at each load, so what is loaded is what is on disk then.
  static void registerScene(SceneManager& scenes, const std::string& name);
  // A scene from text (tests, tools); `path` names it in messages.
  static void registerSceneText(SceneManager& scenes, const std::string& name, std::string text,
                                std::string path);
  // Builds a scene document into `scene` (what the registered builders do); throws
  // SceneLoadError, leaving nothing of the document behind.
  static void build(Engine& engine, Scene& scene, std::shared_ptr<const SceneFile> file);
};

}  // namespace orbek
