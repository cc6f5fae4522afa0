#include "settings/ORBEKSittings.h"

#include "platform/core/Log.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/TypeBuilder.h"
#include "settings/SetStartSettings.h"

namespace orbek {

struct ORBEKSittingsState {
  static void reset() {
    ORBEKSittings::localTS_ = nullptr;
    ORBEKSittings::kept_ = nullptr;
    ORBEKSittings::Ini = false;
    ORBEKSittings::defaults_.reset();
  }
};

namespace {
const char* const kNoAssetLine =
    "ORBEKSittings: no settings asset was registered (the scene has no SetStartSettings); "
    "playing with the defaults: phone sensors, cardboard holder";
}  // namespace

void ORBEKSittings::resetClassState() {
  ORBEKSittingsState::reset();
}

void ORBEKSittings::Inicializate() {
  if (localTS_ == nullptr || localTS_->destroyed())
    localTS_ = this;
}

ORBEKSittings& ORBEKSittings::registered() {
  if (localTS_ != nullptr)
    return *localTS_;
  if (defaults_ == nullptr) {
    log::error(kNoAssetLine);
    defaults_ = std::make_unique<ORBEKSittings>();
  }
  return *defaults_;
}

// A data asset lives for the whole process, whichever scene brought it in first. Every scene
// that can start a run carries its own copy; keeping each would add one object to the
// persistent scene per load, so only the first is kept and later copies go with their scene.
void ORBEKSittings::onCreate() {
  if (object().node().parent() != nullptr)
    return;
  if (kept_ != nullptr && !kept_->destroyed())
    return;
  object().markSurviveLoads();
  kept_ = this;
}

void ORBEKSittings::onDestroy() {
  if (localTS_ == this)
    localTS_ = nullptr;
  if (kept_ == this)
    kept_ = nullptr;
}

void ORBEKSittings::reflect(TypeBuilder<ORBEKSittings>& t) {
  t.disallowMultiple();
  t.field("mode", &ORBEKSittings::mode);
  t.field("PlatformGame", &ORBEKSittings::PlatformGame);
  t.field("HaveGyro", &ORBEKSittings::HaveGyro);
}

}  // namespace orbek
