/*
 * Ties the player classes to the platform's registries. One function adds component types and the
 * enums under string names, the other lists static reset functions; neither creates a component or
 * resets anything itself.
 */
#include "player/PlayerComponents.h"

#include <string>
#include <utility>
#include <vector>

#include "platform/bodytracking/JointType.h"
#include "platform/bodytracking/Skeleton.h"
#include "platform/core/ClassState.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/EnumRegistry.h"
#include "player/ActionManager.h"
#include "player/BonuseINC.h"
#include "player/CrashObj.h"
#include "player/GranateControl.h"
#include "player/LensFlareFlash.h"
#include "player/RiggedAvatar.h"
#include "player/SimpleGun.h"

namespace orbek {

namespace {
// Every joint under the name the tracking runtime gives it, so scene data and the skeleton
// spell the joints one way.
std::vector<std::pair<std::string, bt::JointType>> jointTypeMembers() {
  std::vector<std::pair<std::string, bt::JointType>> members;
  // The cast relies on joints numbered from 0 without gaps; one at or beyond kJointCount would get
  // no name here.
  for (int32_t index = 0; index < bt::Skeleton::kJointCount; ++index) {
    const auto type = static_cast<bt::JointType>(index);
    members.emplace_back(bt::jointTypeName(type), type);
  }
  return members;
}
}  // namespace

void registerPlayerComponents() {
  using Modes = BonuseINC::BonuseModes;
  // Scene data spells these strings, so renaming an enumerator must leave its string unchanged.
  EnumRegistry::add<Modes>("BonuseModes", {{"EnergyAutomatic", Modes::EnergyAutomatic},
                                           {"SpeedRun", Modes::SpeedRun},
                                           {"TimeLaps", Modes::TimeLaps}});
  ComponentRegistry::add<BonuseINC>("BonuseINC");
  EnumRegistry::add<bt::JointType>("JointType", jointTypeMembers());
  ComponentRegistry::add<SimpleGun>("SimpleGun");
  ComponentRegistry::add<CrashObj>("CrashObj");
  ComponentRegistry::add<GranateControl>("GranateControl");
  ComponentRegistry::add<LensFlareFlash>("LensFlareFlash");
  ComponentRegistry::add<RiggedAvatar>("RiggedAvatar");
}

void registerPlayerClassState() {
  // Passes the function's address, not a call: the reset runs later, through resetAll(). A player
  // class that gains static state needs its own line here, or its values carry over from one test
  // into the next.
  ClassState::add(&CrashObj::resetClassState);
  ClassState::add(&Man::Action::ActionManager::resetClassState);
  ClassState::add(&SimpleGun::resetClassState);
  ClassState::add(&RiggedAvatar::resetClassState);
  ClassState::add(&BonuseINC::resetClassState);
}

}  // namespace orbek
