/*
 * Turns scene JSON into builders that the SceneManager runs by name. Each registered lambda parses
 * its source anew on every load and passes the result to build(), where one SceneBuilder adds the
 * document, resolves it and commits it, in that order.
 */
#include "platform/scene/SceneLoader.h"

#include "platform/scene/ContentDirectory.h"
#include "platform/scene/SceneBuilder.h"
#include "platform/scene/SceneFile.h"
#include "platform/scene/SceneManager.h"

namespace orbek {

void SceneLoader::registerScene(SceneManager& scenes, const std::string& name) {
  scenes.registerScene(name, [name](Engine& engine, Scene& scene) {
    build(engine, scene, SceneFile::read(ContentDirectory::sceneFile(name)));
  });
}

void SceneLoader::registerSceneText(SceneManager& scenes, const std::string& name, std::string text,
                                    std::string path) {
  // Held by shared_ptr so that copies of the builder, a std::function, share one text instead of
  // duplicating it.
  auto source = std::make_shared<const std::string>(std::move(text));
  scenes.registerScene(name, [source, path](Engine& engine, Scene& scene) {
    build(engine, scene, SceneFile::parse(*source, path));
  });
}

void SceneLoader::build(Engine& engine, Scene& scene, std::shared_ptr<const SceneFile> file) {
  SceneBuilder builder(engine, scene);
  builder.addScene(std::move(file));
  builder.resolve();
  builder.commit();
}

}  // namespace orbek
