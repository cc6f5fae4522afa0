#include "platform/scene/SceneManager.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"

namespace orbek {

SceneManager::SceneManager(Engine& engine)
    : engine_(engine), active_(std::make_unique<Scene>("")) {}

SceneManager::~SceneManager() = default;

void SceneManager::registerScene(const std::string& name, Builder builder) {
  auto found = std::find(names_.begin(), names_.end(), name);
  if (found != names_.end()) {
    builders_[static_cast<size_t>(found - names_.begin())] = std::move(builder);
    return;
  }
  names_.push_back(name);
  builders_.push_back(std::move(builder));
}

bool SceneManager::hasScene(const std::string& name) const {
  return std::find(names_.begin(), names_.end(), name) != names_.end();
}

const std::string& SceneManager::activeSceneName() const {
  return active_->name();
}

// Builds the scene into a staging scene whose objects get no hooks; a failure frees them
// without hooks, so the loaded scene is never touched by a bad one.
std::unique_ptr<Scene> SceneManager::build(const std::string& name) {
  auto found = std::find(names_.begin(), names_.end(), name);
  if (found == names_.end()) {
    refuse(name, log::printable("Scene '" + name + "' is not in the build"));
    return nullptr;
  }
  auto staged = std::make_unique<Scene>(name);
  staged->loading_ = true;
  try {
    builders_[static_cast<size_t>(found - names_.begin())](engine_, *staged);
  } catch (const std::exception& e) {
    // Shown to the player as it is: the file's bytes that are not text come escaped.
    std::string error = log::printable(e.what());
    discard(std::move(staged));
    refuse(name, std::move(error));
    return nullptr;
  }
  return staged;
}

void SceneManager::refuse(const std::string& name, std::string error) {
  lastError_ = std::move(error);
  log::error(lastError_);
  for (auto& handler : failedHandlers_)
    handler(name, lastError_);
}

// While hooks run (in a frame, or in a flush of destroyed objects) the scene's objects may
// still be walked: they are queued like any destroyed object and the scene is kept until
// they are freed. Otherwise they go at once.
void SceneManager::discard(std::unique_ptr<Scene> staged) {
  if (!staged)
    return;
  const std::vector<SceneObject*> roots = staged->roots();
  const bool wasInFrame = engine_.inFrame_;
  engine_.inFrame_ = true;
  for (SceneObject* root : roots)
    engine_.destroy(*root);
  engine_.inFrame_ = wasInFrame;
  discarded_.push_back(std::move(staged));
  if (!engine_.inFrame_)
    engine_.flushDestroyed();
}

void SceneManager::releaseDiscarded() {
  std::erase_if(discarded_,
                [](const std::unique_ptr<Scene>& scene) { return scene->roots().empty(); });
}

void SceneManager::activate(std::unique_ptr<Scene> staged) {
  // The old scene goes first, with its hooks; survivors live in the persistent scene.
  std::unique_ptr<Scene> old = std::move(active_);
  discard(std::move(old));
  active_ = std::move(staged);
  active_->loading_ = false;
  std::vector<SceneObject*> all;
  for (SceneObject* root : active_->roots())
    engine_.collectSubtree(*root, all);
  engine_.awakenObjects(all);
  for (auto& handler : loadedHandlers_)
    handler(*active_);
}

bool SceneManager::loadScene(const std::string& name) {
  std::unique_ptr<Scene> staged = build(name);
  if (!staged)
    return false;
  if (engine_.inFrame()) {
    discard(std::move(requested_));
    requested_ = std::move(staged);
  } else {
    activate(std::move(staged));
  }
  return true;
}

std::shared_ptr<AsyncSceneLoad> SceneManager::loadSceneAsync(const std::string& name) {
  auto record = std::make_shared<AsyncSceneLoad>();
  record->sceneName = name;
  if (!hasScene(name)) {
    refuse(name, "Scene '" + name + "' is not in the build");
    record->failed = true;
    record->isDone = true;
    record->error = lastError_;
    return record;
  }
  async_.push_back(Pending{record, nullptr, std::max(1, engine_.settings().asyncLoadFrames)});
  return record;
}

void SceneManager::activateRequested() {
  if (requested_)
    activate(std::move(requested_));
}

void SceneManager::update() {
  activateRequested();
  advanceAsync();
}

namespace {
// Where an asynchronous load stops while its activation is held.
constexpr float kHeldProgress = 0.9f;
}  // namespace

// Loads prepare side by side but activate in the order they were started, each once allowed.
bool SceneManager::asyncLoadPreparing() const {
  return std::any_of(async_.begin(), async_.end(),
                     [](const Pending& p) { return p.framesLeft > 0; });
}

void SceneManager::advanceAsync() {
  const int frames = std::max(1, engine_.settings().asyncLoadFrames);
  for (size_t i = 0; i < async_.size();) {
    Pending& p = async_[i];
    if (!p.staged && p.framesLeft == frames) {
      p.staged = build(p.record->sceneName);
      if (!p.staged) {
        p.record->failed = true;
        p.record->isDone = true;
        p.record->error = lastError_;
        async_.erase(async_.begin() + static_cast<std::ptrdiff_t>(i));
        continue;
      }
    }
    if (p.framesLeft > 0)
      --p.framesLeft;
    // The last preparing frame reports exactly 0.9f: callers wait with `progress < 0.9f`, and
    // 0.9f * n / n can round below it.
    p.record->progress = p.framesLeft == 0
                             ? kHeldProgress
                             : kHeldProgress * static_cast<float>(frames - p.framesLeft) / frames;
    const bool first = i == 0;
    if (first && p.framesLeft == 0 && p.record->allowSceneActivation) {
      auto record = p.record;
      auto staged = std::move(p.staged);
      async_.erase(async_.begin());
      activate(std::move(staged));
      record->progress = 1.0f;
      record->isDone = true;
      continue;
    }
    ++i;
  }
}

}  // namespace orbek
