#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/core/Event.h"
#include "player/ActionItem.h"

namespace orbek::Man::Action {

// Recognises body gestures in sensor mode: for every action of the avatar it keeps a short
// sliding history of the registration areas its tagged body colliders entered, and fires the
// action (raises Go with its name) when the history holds one of the action's patterns. A
// process-wide table; the avatar clears and fills it when a game scene starts.
class ActionManager {
 public:
  // The handler type of Go: the name of the action that fired.
  using Act = std::function<void(const std::string& animationName)>;

  // Returns the class-wide state to how a fresh process has it; listed with the module's
  // other class-state resets so the test harness can start every test clean.
  static void resetClassState();

  // The initial history: every slot empty. A history keeps this length.
  static inline const std::string emptyHistory = "/////";
  // The mark of an empty slot of a history.
  static constexpr char kEmptySlot = '/';

  static inline std::vector<ActionItem> Actions;
  // History by action name.
  static inline std::map<std::string, std::string> HistoryFull;
  static inline Event<const std::string&> Go;

  // Forgets the table, the histories and every subscriber of Go.
  static void Clear();
  // Installs the table, each action starting with an empty history.
  static void SetActions(const std::vector<ActionItem>& actions);
  // A collider tagged `tag` entered the area `id_regestrator`.
  static void AddDetectAction(char id_regestrator, const std::string& tag);
  // The action of that name whose pattern the history holds (its occurrences cleared), or "".
  static std::string GetAnimation(const std::string& tag);
};

}  // namespace orbek::Man::Action
