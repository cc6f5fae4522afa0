#pragma once

#include <memory>
#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Sequence.h"

namespace orbek {

template <class T>
class TypeBuilder;
struct AsyncSceneLoad;

// The one place that moves the game between its scenes: synchronously to the start-up scene
// and for a quick return to the menu, asynchronously with held activation for entering the
// game. The first asynchronous load of the process waits at 0.9 for an explicit go (the menu's
// start control calls LookLoadedScene); later ones, such as the restart after a lost run, go
// straight through. The most recently created instance serves the static calls.
class LoadControl : public Component {
 public:
  static constexpr const char* kAwakeScene = "Awake";
  static constexpr const char* kMenuScene = "StartMenu";
  static constexpr const char* kGameScene = "Game";

  const char* typeName() const override { return "LoadControl"; }
  static void reflect(TypeBuilder<LoadControl>& t);

  // The pending asynchronous load this component started (empty until the first).
  std::shared_ptr<AsyncSceneLoad> asyncOer;

  static void LoadMenu();
  static void LoadAwake();
  static void StartLoad_Game();

  void startLoad_game();
  void startLoad_menu();
  void StartCoruntineLoad(const std::string& Name_Level);
  // Releases the held activation of the pending load; from now on loads no longer wait.
  void LookLoadedScene();
  void Exit();

  // The menu has been fully entered once in this process.
  static bool MenuLoaded() { return menuLoaded; }
  static void MenuLoaded(bool loaded) { menuLoaded = loaded; }
  static bool WaitLoad() { return waitLoad; }
  static LoadControl* localLC() { return localLC_; }

  void onCreate() override;

  // Returns the class-wide state to how a fresh process has it; listed with the module's
  // other class-state resets so the test harness can start every test clean.
  static void resetClassState();

 private:
  friend struct LoadControlState;
  Sequence loading();

  static inline LoadControl* localLC_ = nullptr;
  static inline bool menuLoaded = false;
  static inline bool waitLoad = true;
};

}  // namespace orbek
