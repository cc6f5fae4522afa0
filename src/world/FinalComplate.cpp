#include "world/FinalComplate.h"

#include "hud/HUDCntrol.h"
#include "platform/physics/Collider.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/TypeBuilder.h"

namespace orbek {

namespace {
constexpr const char* kPlayerTag = "Player";
}  // namespace

// Every entry of the player counts: entering twice finishes twice.
void FinalComplate::onTriggerEnter(Collider& other) {
  if (other.object().compareTag(kPlayerTag))
    HUDCntrol::FinalPlay();
}

void FinalComplate::reflect(TypeBuilder<FinalComplate>&) {}

}  // namespace orbek
