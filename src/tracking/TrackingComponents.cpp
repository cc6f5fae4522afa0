#include "tracking/TrackingComponents.h"

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/EnumRegistry.h"
#include "tracking/BackTextureCreator.h"
#include "tracking/CurrentUserTracker.h"
#include "tracking/TrackingManager.h"

namespace orbek {

void registerTrackingComponents() {
  EnumRegistry::add<WifiConnect>("WifiConnect", {{"none", WifiConnect::none},
                                                 {"HeadsetBox", WifiConnect::HeadsetBox},
                                                 {"TvBox", WifiConnect::TvBox}});
  ComponentRegistry::add<TrackingManager>("TrackingManager");
  ComponentRegistry::add<CurrentUserTracker>("CurrentUserTracker");
  ComponentRegistry::add<BackTextureCreator>("BackTextureCreator");
}

}  // namespace orbek
