#include "world/WallSighting.h"

#include <cmath>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/RaycastHit.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Node.h"
#include "platform/scene/SceneObject.h"

namespace orbek {

namespace {
// How nearly the hit's normal must point across the street for the face to be kept: Bullet's
// ray test gives the normal of a box's face to within its convergence.
constexpr float kAcrossTheStreet = 0.99f;
// How far the hit point may lie off the face's plane and still count as on it: Bullet's ray
// test stops within a centimetre of a box.
constexpr float kOnTheFace = 0.05f;

bool unturned(const glm::mat4& m) {
  return m[0][1] == 0.0f && m[0][2] == 0.0f && m[1][0] == 0.0f && m[1][2] == 0.0f &&
         m[2][0] == 0.0f && m[2][1] == 0.0f;
}
}  // namespace

void WallSighting::remember(const RaycastHit& hit, const glm::vec3& direction,
                            const Engine& engine) {
  wall_ = nullptr;
  const auto* box = dynamic_cast<const BoxCollider*>(hit.collider);
  if (box == nullptr || direction.x == 0.0f || std::abs(hit.normal.x) < kAcrossTheStreet ||
      hit.normal.x * direction.x > 0.0f)
    return;
  const glm::mat4 placement = box->node().localToWorld();
  if (!unturned(placement))
    return;
  const glm::vec3 centre = glm::vec3(placement * glm::vec4(box->center(), 1.0f));
  const glm::vec3 half =
      glm::abs(glm::vec3(placement[0][0], placement[1][1], placement[2][2]) * box->size()) * 0.5f;
  const float faceX = direction.x < 0.0f ? centre.x + half.x : centre.x - half.x;
  if (std::abs(hit.point.x - faceX) > kOnTheFace)
    return;
  wall_ = box;
  components_ = engine.componentListVersion();
  layer_ = box->object().layer();
  placement_ = placement;
  direction_ = direction;
  faceX_ = faceX;
  zMin_ = centre.z - half.z;
  zMax_ = centre.z + half.z;
  yMin_ = centre.y - half.y;
  yMax_ = centre.y + half.y;
}

bool WallSighting::wallUnchanged(const Engine& engine) const {
  // The version first: while it holds, the pointer still points at a live collider.
  return engine.componentListVersion() == components_ && wall_->touchable() &&
         !wall_->isTrigger() && wall_->object().layer() == layer_ &&
         wall_->node().localToWorld() == placement_;
}

bool WallSighting::stillHolds(const glm::vec3& origin, const glm::vec3& direction, float reach,
                              const Engine& engine) const {
  if (wall_ == nullptr || direction != direction_ || !wallUnchanged(engine))
    return false;
  const float along = (faceX_ - origin.x) / direction.x;
  if (!(along > 0.0f) || along > reach)
    return false;
  const float z = origin.z + along * direction.z;
  const float y = origin.y + along * direction.y;
  return z >= zMin_ && z <= zMax_ && y >= yMin_ && y <= yMax_;
}

}  // namespace orbek
