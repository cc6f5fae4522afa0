#include "settings/ORBEKSittings.h"

#include <stdexcept>

#include "platform/core/ClassState.h"
#include "platform/scene/SceneObject.h"

namespace orbek {

struct ORBEKSittingsState {
  static void reset() {
    ORBEKSittings::localTS_ = nullptr;
    ORBEKSittings::Ini = false;
  }
};

namespace {
ORBEK_CLASS_STATE([] { ORBEKSittingsState::reset(); });
}  // namespace

void ORBEKSittings::Inicializate() {
  if (localTS_ == nullptr || localTS_->destroyed())
    localTS_ = this;
}

ORBEKSittings& ORBEKSittings::registered() {
  if (localTS_ == nullptr)
    throw std::logic_error("ORBEKSittings: a setting was read before any asset was registered");
  return *localTS_;
}

// A data asset lives for the whole process, whichever scene brought it in.
void ORBEKSittings::onCreate() {
  if (object().node().parent() == nullptr)
    object().markSurviveLoads();
}

void ORBEKSittings::onDestroy() {
  if (localTS_ == this)
    localTS_ = nullptr;
}

}  // namespace orbek
