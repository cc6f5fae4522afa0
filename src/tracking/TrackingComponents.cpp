/*
 * Fills two registries: the names by which scene data refers to the tracking types, and the
 * functions that put class-wide state back to its start.
 */
#include "tracking/TrackingComponents.h"

#include "platform/bodytracking/BodytrackingClassState.h"
#include "platform/core/ClassState.h"
#include "platform/render/RenderClassState.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/EnumRegistry.h"
#include "tracking/BackTextureCreator.h"
#include "tracking/CurrentUserTracker.h"
#include "tracking/TrackingLoader.h"
#include "tracking/TrackingManager.h"

namespace orbek {

void registerTrackingComponents() {
  // Scene data spells the manager's wifiConnect field with these strings, so changing one breaks
  // scenes that use it.
  EnumRegistry::add<WifiConnect>("WifiConnect", {{"none", WifiConnect::none},
                                                 {"HeadsetBox", WifiConnect::HeadsetBox},
                                                 {"TvBox", WifiConnect::TvBox}});
  ComponentRegistry::add<TrackingManager>("TrackingManager");
  ComponentRegistry::add<CurrentUserTracker>("CurrentUserTracker");
  ComponentRegistry::add<BackTextureCreator>("BackTextureCreator");
}

void registerTrackingClassState() {
  registerBodytrackingClassState();
  registerRenderClassState();
  ClassState::add(&CurrentUserTracker::resetClassState);
  ClassState::add(&BackTextureCreator::resetClassState);
  ClassState::add(&TrackingLoader::resetClassState);
  // This reset also empties the skeleton event, so it must stay listed alongside
  // CurrentUserTracker's, which lets the next onStart subscribe again.
  ClassState::add(&TrackingManager::resetClassState);
}

}  // namespace orbek
