#include "tracking/TrackingComponents.h"

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/EnumRegistry.h"
#include "platform/scene/FieldCodec.h"
#include "platform/scene/TypeBuilder.h"
#include "tracking/BackTextureCreator.h"
#include "tracking/CurrentUserTracker.h"
#include "tracking/TrackingManager.h"

namespace orbek {

// The start-up event in scene data: the calls its listeners are, for every state or by state.
template <>
struct FieldCodec<InitEvent> {
  static std::string kind() { return "action list or action lists by start-up state"; }
  static void read(const nlohmann::json& j, InitEvent& v, ReferenceResolver& r) {
    v.readSceneCalls(j, r);
  }
  static nlohmann::json write(const InitEvent& v) { return v.sceneCallsJson(); }
};

// The scene sets how the manager reaches the sensor and which modules it wants; the rest of
// its state is its own. Start and stop can be bound to buttons.
void TrackingManager::reflect(TypeBuilder<TrackingManager>& t) {
  t.disallowMultiple();
  t.field("depthModuleOn", &TrackingManager::depthModuleOn);
  t.field("colorModuleOn", &TrackingManager::colorModuleOn);
  t.field("userTrackerModuleOn", &TrackingManager::userTrackerModuleOn);
  t.field("skeletonTrackerModuleOn", &TrackingManager::skeletonTrackerModuleOn);
  t.field("gesturesRecognizerModuleOn", &TrackingManager::gesturesRecognizerModuleOn);
  t.field("handsTrackerModuleOn", &TrackingManager::handsTrackerModuleOn);
  t.field("wifiConnect", &TrackingManager::wifiConnect);
  t.field("runInBackground", &TrackingManager::runInBackground);
  t.field("asyncInit", &TrackingManager::asyncInit);
  t.field("initEvent", &TrackingManager::initEvent);
  t.operation("StartTracking", &TrackingManager::StartTracking);
  t.operation("StopTracking", &TrackingManager::StopTracking);
  t.operation("CloseUserGen", &TrackingManager::CloseUserGen);
}

void CurrentUserTracker::reflect(TypeBuilder<CurrentUserTracker>&) {}

void BackTextureCreator::reflect(TypeBuilder<BackTextureCreator>& t) {
  t.field("userColorizeEnable", &BackTextureCreator::userColorizeEnable);
  t.field("wall", &BackTextureCreator::wall);
}

void registerTrackingComponents() {
  EnumRegistry::add<WifiConnect>("WifiConnect", {{"none", WifiConnect::none},
                                                 {"HeadsetBox", WifiConnect::HeadsetBox},
                                                 {"TvBox", WifiConnect::TvBox}});
  ComponentRegistry::add<TrackingManager>("TrackingManager");
  ComponentRegistry::add<CurrentUserTracker>("CurrentUserTracker");
  ComponentRegistry::add<BackTextureCreator>("BackTextureCreator");
}

}  // namespace orbek
