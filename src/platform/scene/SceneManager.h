#pragma once

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace orbek {

class Engine;
class Scene;

// A scene that cannot be built: the whole load is refused with this text.
class SceneLoadError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Progress of an asynchronous load: progress runs 0 .. 0.9 while the scene is prepared and
// stays at 0.9 while allowSceneActivation is false; once allowed, the scene replaces the
// loaded one at the end of a frame and progress becomes 1 with isDone.
struct AsyncSceneLoad {
  std::string sceneName;
  float progress = 0.0f;
  bool allowSceneActivation = true;
  bool isDone = false;
  bool failed = false;
  std::string error;
};

// Scenes by name. A scene is made by a builder (for scene files, the scene loader registers
// one per file) that creates the scene's objects; a load replaces the loaded scene, keeping
// only the objects marked to survive loads.
class SceneManager {
 public:
  // Creates the scene's objects in `scene`; throws SceneLoadError to refuse the load.
  using Builder = std::function<void(Engine&, Scene&)>;
  using LoadedHandler = std::function<void(Scene&)>;
  // The scene asked for and why it could not be loaded.
  using FailedHandler = std::function<void(const std::string& name, const std::string& error)>;

  explicit SceneManager(Engine& engine);
  ~SceneManager();

  // Scenes are numbered in registration order (the first is the build's first scene).
  void registerScene(const std::string& name, Builder builder);
  bool hasScene(const std::string& name) const;
  const std::vector<std::string>& sceneNames() const { return names_; }

  // Builds the scene now (errors are reported at once and leave the loaded scene as it is:
  // false and one error line). It replaces the loaded scene at once when called outside a
  // frame, else at the end of the current frame.
  bool loadScene(const std::string& name);
  // Starts an asynchronous load; the returned record reports progress (see AsyncSceneLoad).
  std::shared_ptr<AsyncSceneLoad> loadSceneAsync(const std::string& name);
  // An asynchronous load is still preparing its scene (its progress below 0.9): the frames
  // that build it ahead, before it is held ready or activated.
  bool asyncLoadPreparing() const;

  Scene& activeScene() const { return *active_; }
  const std::string& activeSceneName() const;
  const std::string& lastError() const { return lastError_; }
  // Called after each load has replaced the scene (its objects are awake, not yet started).
  void addLoadedHandler(LoadedHandler handler) { loadedHandlers_.push_back(std::move(handler)); }
  // Called for each load refused (synchronous or asynchronous), after its error line: the
  // loaded scene stays, and whoever runs the game decides whether it can go on.
  void addFailedHandler(FailedHandler handler) { failedHandlers_.push_back(std::move(handler)); }

  // The loop's step: activates a requested load, advances asynchronous loads.
  void update();

 private:
  friend class Engine;
  std::unique_ptr<Scene> build(const std::string& name);
  void discard(std::unique_ptr<Scene> staged);
  // Frees the scenes discarded while hooks were running, once their objects are gone.
  void releaseDiscarded();
  void activate(std::unique_ptr<Scene> staged);
  // A synchronous load asked for inside a frame (or a hold of the engine) replaces the scene.
  void activateRequested();
  void advanceAsync();
  void refuse(const std::string& name, std::string error);

  struct Pending {
    std::shared_ptr<AsyncSceneLoad> record;
    std::unique_ptr<Scene> staged;
    int framesLeft = 0;
  };

  Engine& engine_;
  std::vector<std::string> names_;
  std::vector<Builder> builders_;
  std::unique_ptr<Scene> active_;
  std::vector<std::unique_ptr<Scene>> discarded_;  // objects queued for destruction
  std::unique_ptr<Scene> requested_;  // a synchronous load waiting for the end of the frame
  std::vector<Pending> async_;
  std::vector<LoadedHandler> loadedHandlers_;
  std::vector<FailedHandler> failedHandlers_;
  std::string lastError_;
};

}  // namespace orbek
