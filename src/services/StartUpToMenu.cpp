#include "services/StartUpToMenu.h"

#include <algorithm>

#include "platform/scene/FieldLimits.h"
#include "platform/scene/TypeBuilder.h"
#include "settings/LoadControl.h"
#include "tracking/TrackingManager.h"

namespace orbek {

void StartUpToMenu::onStart() {
  startSequence(enterMenu());
}

Sequence StartUpToMenu::enterMenu() {
  for (int32_t frame = 0; frame < std::max<int32_t>(framesBeforeMenu, 1); ++frame)
    co_await WaitFrame{};
  // The runtime started here serves the whole process: asking for the manager keeps it.
  TrackingManager::Instance();
  LoadControl::LoadMenu();
}

void StartUpToMenu::reflect(TypeBuilder<StartUpToMenu>& t) {
  t.field("framesBeforeMenu", &StartUpToMenu::framesBeforeMenu).range(0, kMaxSceneSteps);
}

}  // namespace orbek
