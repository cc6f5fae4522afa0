#include "player/ActionManager.h"

#include "platform/core/Log.h"

namespace orbek::Man::Action {

namespace {
// Every occurrence of the pattern becomes empty slots, so one gesture fires its action once.
void blankOut(std::string& history, const std::string& pattern) {
  const std::string blanks(pattern.size(), ActionManager::kEmptySlot);
  for (size_t at = history.find(pattern); at != std::string::npos;
       at = history.find(pattern, at + pattern.size()))
    history.replace(at, pattern.size(), blanks);
}
}  // namespace

void ActionManager::resetClassState() {
  Actions.clear();
  HistoryFull.clear();
  Go.clear();
}

void ActionManager::Clear() {
  HistoryFull.clear();
  Actions.clear();
  Go.clear();
}

void ActionManager::SetActions(const std::vector<ActionItem>& actions) {
  for (const ActionItem& action : actions)
    HistoryFull[action.animationClipName] = emptyHistory;
  Actions = actions;
}

void ActionManager::AddDetectAction(char id_regestrator, const std::string& tag) {
  auto found = HistoryFull.find(tag);
  if (found == HistoryFull.end())
    return;
  std::string& history = found->second;
  // Staying in (or re-entering) the same area is one step of a gesture, not two.
  if (!history.empty() && history.back() != id_regestrator) {
    history.erase(0, 1);
    history.push_back(id_regestrator);
  }
  const std::string name = GetAnimation(tag);
  if (!name.empty())
    Go.raise(name);
}

std::string ActionManager::GetAnimation(const std::string& tag) {
  if (Actions.empty())
    return {};
  auto found = HistoryFull.find(tag);
  if (found == HistoryFull.end())
    return {};
  std::string& history = found->second;
  for (const ActionItem& action : Actions) {
    if (action.animationClipName != tag)
      continue;
    for (const std::string& pattern : action.script) {
      // An empty pattern would be found in any history and fire on every entry.
      if (pattern.empty() || history.find(pattern) == std::string::npos)
        continue;
      blankOut(history, pattern);
      log::info(history);
      return action.animationClipName;
    }
  }
  return {};
}

}  // namespace orbek::Man::Action
