#include "menu/GazeReticle.h"

#include <algorithm>

#include "menu/CamPlatformManager.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Node.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/TypeBuilder.h"
#include "platform/ui/UiRaycaster.h"

namespace orbek {

void GazeReticle::onStart() {
  if (SceneObject* head = CamPlatformManager::getRatatedHead())
    Head = head;
}

// After the frame's hooks, so the head has taken this frame's turn before the dot follows it.
void GazeReticle::onAfterFrame() {
  if (Head == nullptr)
    return;
  const Node& head = Head->node();
  distance_ = std::clamp(lookDistance(), nearest, farthest);
  node().setPosition(head.position() + head.forward() * distance_);
  node().setRotation(head.rotation());
  node().setLocalScale(glm::vec3(sizePerMetre * distance_));
}

// The nearest surface along the look: a collider (triggers are not surfaces) or a graphic that
// takes the pointer; `farthest` when there is none.
float GazeReticle::lookDistance() const {
  const Node& head = Head->node();
  const Ray look{head.position(), head.forward()};
  float nearestHit = farthest;
  if (auto* physics = engine().findSystem<PhysicsWorld>())
    if (const auto hit = physics->raycast(look.origin, look.direction, farthest))
      nearestHit = hit->distance;
  if (const auto ui = UiRaycaster::raycast(engine(), look))
    nearestHit = std::min(nearestHit, ui->distance);
  return nearestHit;
}

void GazeReticle::reflect(TypeBuilder<GazeReticle>& t) {
  t.field("Head", &GazeReticle::Head);
  t.field("nearest", &GazeReticle::nearest);
  t.field("farthest", &GazeReticle::farthest);
  t.field("sizePerMetre", &GazeReticle::sizePerMetre);
}

}  // namespace orbek
