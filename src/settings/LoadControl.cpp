#include "settings/LoadControl.h"

#include "platform/app/Application.h"
#include "platform/scene/Engine.h"
#include "platform/scene/TypeBuilder.h"
#include "platform/xr/XRSettings.h"

namespace orbek {

struct LoadControlState {
  static void reset() {
    LoadControl::localLC_ = nullptr;
    LoadControl::menuLoaded = false;
    LoadControl::waitLoad = true;
  }
};

namespace {
// Where an asynchronous load stops while its activation is held.
constexpr float kHeldProgress = 0.9f;
}  // namespace

void LoadControl::resetClassState() {
  LoadControlState::reset();
}

void LoadControl::onCreate() {
  // The headset view comes from the game's own camera rig, never from the engine's XR.
  XRSettings::setEnabled(false);
  localLC_ = this;
}

void LoadControl::LoadMenu() {
  Engine::get().scenes().loadScene(kMenuScene);
}

void LoadControl::LoadAwake() {
  Engine::get().scenes().loadScene(kAwakeScene);
}

void LoadControl::StartLoad_Game() {
  localLC_->startLoad_game();
}

void LoadControl::startLoad_game() {
  StartCoruntineLoad(kGameScene);
}

void LoadControl::startLoad_menu() {
  StartCoruntineLoad(kMenuScene);
}

void LoadControl::StartCoruntineLoad(const std::string& Name_Level) {
  asyncOer = engine().scenes().loadSceneAsync(Name_Level);
  asyncOer->allowSceneActivation = false;
  startSequence(loading());
}

void LoadControl::LookLoadedScene() {
  waitLoad = false;
  if (asyncOer)
    asyncOer->allowSceneActivation = true;
}

void LoadControl::Exit() {
  Application::requestQuit();
}

// Works on the stored operation: a second load started meanwhile is the one followed.
Sequence LoadControl::loading() {
  while (asyncOer->progress < kHeldProgress && !asyncOer->isDone)
    co_await WaitFrame{};
  if (waitLoad) {
    co_await WaitUntil{[this] { return asyncOer->isDone; }};
    co_return;
  }
  LookLoadedScene();
  while (!asyncOer->isDone)
    co_await WaitFrame{};
}

// Menu controls and animations bind the loads by name.
void LoadControl::reflect(TypeBuilder<LoadControl>& t) {
  t.operation("startLoad_game", &LoadControl::startLoad_game);
  t.operation("startLoad_menu", &LoadControl::startLoad_menu);
  t.operation("StartCoruntineLoad", &LoadControl::StartCoruntineLoad);
  t.operation("LookLoadedScene", &LoadControl::LookLoadedScene);
  t.operation("Exit", &LoadControl::Exit);
}

}  // namespace orbek
