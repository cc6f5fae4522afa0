#include "platform/physics/CharacterController.h"

#include <algorithm>
#include <cmath>

#include <btBulletDynamicsCommon.h>
#include <glm/geometric.hpp>

#include "platform/core/Maths.h"
#include "platform/physics/BulletMaths.h"
#include "platform/physics/CapsuleWorld.h"
#include "platform/physics/CollisionObjectKind.h"
#include "platform/physics/NodePlacement.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/TypeBuilder.h"

namespace orbek {
namespace {

// Legs of one move: each hit turns the rest of the move along the surface touched.
constexpr int kMaxSlides = 5;
// Rounds of pushing the capsule out of what overlaps it.
constexpr int kMaxPushes = 4;
// Moves shorter than this are not swept.
constexpr float kMinMove = 1e-5f;
// Overlaps shallower than this count as touching, not as being inside.
constexpr float kOverlapTolerance = 1e-3f;
// Below this (the cosine between the move and the surface) the move grazes the surface.
constexpr float kMinApproach = 0.05f;
constexpr float kMinRadius = 1e-3f;

bool blocksCapsule(const btCollisionObject& object, const CharacterController& capsule,
                   const CapsuleWorld& world) {
  if (object.getUserIndex() == collision_object::kBody) {
    const SceneObject& body = *world.objectAt(object);
    return !body.destroyed() && !Collider::isWithin(body, capsule.object());
  }
  const Collider* collider = world.colliderAt(object, -1);
  return collider && !collider->isTrigger() && collider->touchable() &&
         !collider->belongsTo(capsule.object()) && capsule.meets(*collider);
}

// The nearest solid collider in the way of a capsule sweep, ignoring surfaces the capsule
// moves away from or along (it starts a skin away from those).
class SweepCallback : public btCollisionWorld::ClosestConvexResultCallback {
 public:
  SweepCallback(const CharacterController& capsule, const CapsuleWorld& world,
                const btVector3& from, const btVector3& to)
      : ClosestConvexResultCallback(from, to),
        capsule_(capsule),
        world_(world),
        direction_(to - from) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return blocksCapsule(*static_cast<const btCollisionObject*>(proxy->m_clientObject), capsule_,
                         world_);
  }

  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result,
                           bool normalInWorldSpace) override {
    const btVector3 normal =
        normalInWorldSpace
            ? result.m_hitNormalLocal
            : result.m_hitCollisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
    if (normal.dot(direction_) >= 0)
      return m_closestHitFraction;
    const int child = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
    Collider* hit = world_.colliderAt(*result.m_hitCollisionObject, child);
    if (!hit || hit->isTrigger() || !hit->touchable() || hit->belongsTo(capsule_.object()) ||
        !capsule_.meets(*hit))
      return m_closestHitFraction;
    collider = hit;
    return ClosestConvexResultCallback::addSingleResult(result, normalInWorldSpace);
  }

  Collider* collider = nullptr;

 private:
  const CharacterController& capsule_;
  const CapsuleWorld& world_;
  btVector3 direction_;
};

// The deepest overlap of the capsule with a solid collider.
class OverlapCallback : public btCollisionWorld::ContactResultCallback {
 public:
  OverlapCallback(const CharacterController& capsule, const CapsuleWorld& world,
                  const btCollisionObject& object)
      : capsule_(capsule), world_(world), object_(object) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return blocksCapsule(*static_cast<const btCollisionObject*>(proxy->m_clientObject), capsule_,
                         world_);
  }

  btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* first, int,
                           int firstIndex, const btCollisionObjectWrapper* second, int,
                           int secondIndex) override {
    const bool capsuleFirst = first->getCollisionObject() == &object_;
    const btCollisionObjectWrapper* other = capsuleFirst ? second : first;
    const int child =
        other->m_index >= 0 ? other->m_index : (capsuleFirst ? secondIndex : firstIndex);
    Collider* hit = world_.colliderAt(*other->getCollisionObject(), child);
    if (!hit || hit->isTrigger() || !hit->touchable() || hit->belongsTo(capsule_.object()) ||
        !capsule_.meets(*hit))
      return 0;
    const float distance = static_cast<float>(point.getDistance());
    if (distance >= deepest)
      return 0;
    deepest = distance;
    collider = hit;
    // Bullet's normal points out of the second object towards the first.
    const glm::vec3 normalOnSecond = bullet::toGlm(point.m_normalWorldOnB);
    normal = capsuleFirst ? normalOnSecond : -normalOnSecond;
    contact =
        bullet::toGlm(capsuleFirst ? point.getPositionWorldOnB() : point.getPositionWorldOnA());
    return 0;
  }

  float deepest = -kOverlapTolerance;
  Collider* collider = nullptr;
  glm::vec3 normal{0.0f};
  glm::vec3 contact{0.0f};

 private:
  const CharacterController& capsule_;
  const CapsuleWorld& world_;
  const btCollisionObject& object_;
};

}  // namespace

struct CharacterController::Overlap {
  Collider* collider = nullptr;
  float deepest = 0.0f;
  glm::vec3 normal{0.0f};
  glm::vec3 contact{0.0f};
};

struct CharacterController::Sweep {
  Collider* collider = nullptr;
  float fraction = 1.0f;
  glm::vec3 point{0.0f};
  glm::vec3 normal{0.0f};
};

CharacterController::CharacterController()
    : shape_(std::make_unique<btCapsuleShape>(radius_, height_ - 2.0f * radius_)),
      object_(std::make_unique<btCollisionObject>()) {
  object_->setCollisionShape(shape_.get());
  object_->setUserPointer(static_cast<Collider*>(this));
  object_->setUserIndex(collision_object::kCollider);
  // Immovable for the solver: dynamic bodies bounce off it, it is moved only by Move.
  object_->setCollisionFlags(object_->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
  object_->forceActivationState(DISABLE_DEACTIVATION);
  isCapsule_ = true;
}

CharacterController::~CharacterController() {
  if (CapsuleWorld* world = this->world())
    world->removeCapsule(*this);
}

void CharacterController::setHeight(float height) {
  height_ = std::max(height, 0.0f);
  shapeChanged();
}

void CharacterController::setRadius(float radius) {
  radius_ = std::max(radius, kMinRadius);
  shapeChanged();
}

void CharacterController::setCenter(const glm::vec3& center) {
  center_ = center;
  shapeChanged();
}

void CharacterController::setSkinWidth(float skinWidth) {
  skinWidth_ = std::max(skinWidth, 0.0f);
}

bool CharacterController::meets(const Collider& collider) const {
  return (collider.object().layerBit() & layerMask_) != 0;
}

glm::vec3 CharacterController::worldCenter() const {
  return placement::pointOf(node(), center_);
}

void CharacterController::onEnable() {
  capsuleWorld_ = &capsuleWorldOf(engine());
  capsuleWorld_->addCapsule(*this);
}

void CharacterController::onDisable() {
  if (CapsuleWorld* world = this->world())
    world->removeCapsule(*this);
}

void CharacterController::setLayerMask(uint32_t mask) {
  layerMask_ = mask;
  clearAt_ = kNotClear;  // what it meets now may stand where it is
}

void CharacterController::shapeChanged() {
  fittedScale_ = glm::vec3(0.0f);
  clearAt_ = kNotClear;
  if (inWorld())
    followNode();
}

// The capsule stays upright: its radius follows the larger horizontal scale of the node, its
// height the vertical one.
void CharacterController::fitShape() {
  const glm::vec3 scale = glm::abs(node().lossyScale());
  if (scale == fittedScale_)
    return;
  fittedScale_ = scale;
  const float radius = std::max(radius_ * std::max(scale.x, scale.z), kMinRadius);
  const float height = height_ * scale.y;
  auto fresh = std::make_unique<btCapsuleShape>(radius, std::max(height - 2.0f * radius, 0.0f));
  object_->setCollisionShape(fresh.get());
  if (CapsuleWorld* world = this->world())
    world->dropContacts(*object_);
  shape_ = std::move(fresh);
}

void CharacterController::followNode() {
  if (!inWorld())
    return;
  fitShape();
  const glm::vec3 centre = worldCenter();
  if (centre != placedCentre_)
    placeCapsule(centre);
}

void CharacterController::placeCapsule(const glm::vec3& centre) {
  placedCentre_ = centre;
  object_->setWorldTransform(btTransform(btQuaternion::getIdentity(), bullet::toBullet(centre)));
  if (CapsuleWorld* world = this->world())
    world->boundsMoved(*object_);
}

void CharacterController::Move(const glm::vec3& delta) {
  CapsuleWorld* world = this->world();
  if (!world)
    return;
  // What was moved since the last step stands where it is now, for this move to meet.
  world->prepareQueries();
  fitShape();
  Hits hits;
  const glm::vec3 start = worldCenter();
  // Something may have been put where the capsule stands: step out of it first. When nothing
  // in the world changed since the capsule last stopped clear of everything, it still is.
  bool startsFree = clearAt_ == world->changes() && start == placedCentre_;
  const glm::vec3 free = startsFree ? start : pushOut(start, 0.0f, hits, startsFree);
  glm::vec3 end = slide(free, delta, hits);
  bool endsFree = false;
  end = pushOut(end, glm::length(end - free), hits, endsFree);
  if (startsFree && !endsFree)
    end = free;  // squeezed: rather not move than end up inside something
  placeCapsule(end);
  node().translate(end - start);
  placedCentre_ = worldCenter();
  clearAt_ = endsFree || startsFree ? world->changes() : kNotClear;

  const glm::vec3 direction = math::normalize(delta);
  for (std::size_t i = 0; i < hits.count; ++i)
    hits.list[i].moveDirection = direction;
  // Last: a handler may switch off or even free this controller.
  world->reportControllerHits(*this, {hits.list.data(), hits.count});
}

glm::vec3 CharacterController::pushOut(glm::vec3 centre, float travelled, Hits& hits, bool& clear) {
  for (int round = 0; round < kMaxPushes; ++round) {
    const Overlap overlap = overlapAt(centre);
    if (!overlap.collider) {
      clear = true;
      return centre;
    }
    noteHit(hits, *overlap.collider, overlap.contact, overlap.normal, travelled);
    centre += overlap.normal * (skinWidth_ - overlap.deepest);
  }
  clear = overlapAt(centre).collider == nullptr;
  return centre;
}

// The capsule's deepest overlap with a solid collider if it stood at `centre`; only the query
// sees it there, its place in the world stays where placeCapsule put it.
CharacterController::Overlap CharacterController::overlapAt(const glm::vec3& centre) {
  object_->setWorldTransform(btTransform(btQuaternion::getIdentity(), bullet::toBullet(centre)));
  OverlapCallback callback(*this, *capsuleWorld_, *object_);
  capsuleWorld_->collisionWorld().contactTest(object_.get(), callback);
  object_->setWorldTransform(
      btTransform(btQuaternion::getIdentity(), bullet::toBullet(placedCentre_)));
  return {callback.collider, callback.deepest, callback.normal, callback.contact};
}

CharacterController::Sweep CharacterController::sweep(const glm::vec3& from,
                                                      const glm::vec3& to) const {
  const btTransform start(btQuaternion::getIdentity(), bullet::toBullet(from));
  const btTransform end(btQuaternion::getIdentity(), bullet::toBullet(to));
  SweepCallback callback(*this, *capsuleWorld_, start.getOrigin(), end.getOrigin());
  capsuleWorld_->collisionWorld().convexSweepTest(shape_.get(), start, end, callback);
  Sweep result;
  if (!callback.collider)
    return result;
  result.collider = callback.collider;
  result.fraction = static_cast<float>(callback.m_closestHitFraction);
  result.point = bullet::toGlm(callback.m_hitPointWorld);
  result.normal = math::normalize(bullet::toGlm(callback.m_hitNormalWorld));
  return result;
}

// Collide and slide: go until something is in the way, stop a skin short of it, and carry on
// with what is left of the move along its surface. Where two surfaces meet, the move follows
// the crease between them; a third one in the way ends the move.
glm::vec3 CharacterController::slide(glm::vec3 centre, const glm::vec3& delta, Hits& hits) {
  std::array<glm::vec3, kMaxSlides> planes{};
  std::size_t planeCount = 0;
  glm::vec3 remaining = delta;
  float travelled = 0.0f;
  for (int leg = 0; leg < kMaxSlides; ++leg) {
    const float length = glm::length(remaining);
    if (length <= kMinMove)
      break;
    // Swept a skin further than the move, so that it never ends closer than that to a wall.
    const glm::vec3 direction = remaining / length;
    const float reach = length + skinWidth_;
    const Sweep hit = sweep(centre, centre + direction * reach);
    if (!hit.collider) {
      centre += remaining;
      break;
    }
    const float approach = std::max(-glm::dot(direction, hit.normal), kMinApproach);
    const float travel = std::clamp(hit.fraction * reach - skinWidth_ / approach, 0.0f, length);
    centre += direction * travel;
    travelled += travel;
    noteHit(hits, *hit.collider, hit.point, hit.normal, travelled);

    remaining = direction * (length - travel);
    remaining -= hit.normal * glm::dot(remaining, hit.normal);
    planes[planeCount++] = hit.normal;
    for (std::size_t p = 0; p + 1 < planeCount; ++p) {
      if (glm::dot(remaining, planes[p]) >= 0.0f)
        continue;
      const glm::vec3 crease = math::normalize(glm::cross(planes[p], hit.normal));
      remaining = crease * glm::dot(remaining, crease);
      for (std::size_t q = 0; q + 1 < planeCount; ++q)
        if (q != p && glm::dot(remaining, planes[q]) < 0.0f)
          remaining = glm::vec3(0.0f);
      break;
    }
  }
  return centre;
}

void CharacterController::noteHit(Hits& hits, Collider& collider, const glm::vec3& point,
                                  const glm::vec3& normal, float travelled) {
  for (std::size_t i = 0; i < hits.count; ++i)
    if (hits.list[i].collider == &collider)
      return;
  if (hits.count == hits.list.size())
    return;
  ControllerHit& hit = hits.list[hits.count++];
  hit.controller = this;
  hit.collider = &collider;
  hit.point = point;
  hit.normal = normal;
  hit.moveLength = travelled;
}

void CharacterController::reflect(TypeBuilder<CharacterController>& t) {
  t.field("height", &CharacterController::height_);
  t.field("radius", &CharacterController::radius_);
  t.field("center", &CharacterController::center_);
  t.field("skinWidth", &CharacterController::skinWidth_);
  t.field("layerMask", &CharacterController::layerMask_);
  t.disallowMultiple();
}

void CharacterController::onCreate() {
  setHeight(height_);
  setRadius(radius_);
  setSkinWidth(skinWidth_);
}

}  // namespace orbek
