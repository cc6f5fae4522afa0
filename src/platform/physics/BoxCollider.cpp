#include "platform/physics/BoxCollider.h"

#include <algorithm>

#include <btBulletDynamicsCommon.h>

#include "platform/physics/BoxWorld.h"
#include "platform/physics/BulletMaths.h"
#include "platform/physics/CollisionObjectKind.h"
#include "platform/physics/NodePlacement.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/TypeBuilder.h"

namespace orbek {
namespace {

// Bullet rounds box corners by a collision margin kept inside the box; small boxes get a
// proportionally smaller one so that thin walls keep their thickness.
constexpr btScalar kBoxMargin = 0.04;
// A flat or zero-sized box still needs some volume for the contact maths.
constexpr btScalar kMinHalfExtent = 1e-4;

void fitBox(btBoxShape& box, btVector3 halfExtents) {
  halfExtents.setMax(btVector3(kMinHalfExtent, kMinHalfExtent, kMinHalfExtent));
  const btScalar smallest = std::min({halfExtents.x(), halfExtents.y(), halfExtents.z()});
  const btScalar margin = std::min(kBoxMargin, smallest * btScalar(0.25));
  box.setMargin(margin);
  box.setImplicitShapeDimensions(halfExtents - btVector3(margin, margin, margin));
}

}  // namespace

BoxCollider::BoxCollider()
    : shape_(std::make_unique<btBoxShape>(btVector3(0.5, 0.5, 0.5))),
      loose_(std::make_unique<btCollisionObject>()),
      partPose_(std::make_unique<btTransform>(btTransform::getIdentity())) {
  loose_->setCollisionShape(shape_.get());
  loose_->setUserPointer(static_cast<Collider*>(this));
  loose_->setUserIndex(collision_object::kCollider);
}

// The engine switches a component off before freeing it; this only guards against a box
// freed some other way staying in the world.
BoxCollider::~BoxCollider() {
  if (BoxWorld* world = this->world())
    world->removeBox(*this);
}

void BoxCollider::setCenter(const glm::vec3& center) {
  center_ = center;
  shapeChanged();
}

void BoxCollider::setSize(const glm::vec3& size) {
  size_ = size;
  fittedScale_ = glm::vec3(0.0f);  // refit at the next use
  shapeChanged();
}

void BoxCollider::setTrigger(bool trigger) {
  if (trigger == isTrigger_)
    return;
  // A trigger never belongs to a body's shape, a solid box may: enter the world anew.
  BoxWorld* world = this->world();
  if (world)
    world->removeBox(*this);
  isTrigger_ = trigger;
  if (world)
    world->addBox(*this);
}

Rigidbody* BoxCollider::attachedRigidbody() const {
  return body_ ? body_ : carrier_;
}

const btCollisionObject& BoxCollider::collisionObject() const {
  if (body_)
    return body_->bullet();
  return *loose_;
}

void BoxCollider::onEnable() {
  boxWorld_ = &boxWorldOf(engine());
  boxWorld_->addBox(*this);
}

void BoxCollider::onDisable() {
  if (BoxWorld* world = this->world())
    world->removeBox(*this);
}

void BoxCollider::shapeChanged() {
  if (body_) {
    body_->rebuildShape();
  } else if (inWorld()) {
    followNode();
  }
}

void BoxCollider::fitToScale(const glm::vec3& scale) {
  if (scale == fittedScale_)
    return;
  fittedScale_ = scale;
  fitBox(*shape_, bullet::toBullet(glm::abs(size_ * scale) * 0.5f));
}

btTransform BoxCollider::poseIn(const Node& bodyNode) const {
  const Node& own = node();
  const glm::vec3 scale = own.lossyScale();
  // On the body's own object the box sits exactly at its centre, without rounding.
  if (&own == &bodyNode)
    return btTransform(btQuaternion::getIdentity(), bullet::toBullet(center_ * scale));
  const glm::quat bodyRotation = bodyNode.rotation();
  const glm::quat rotation = own.rotation();
  const glm::vec3 centre = own.position() + rotation * (center_ * scale);
  const glm::quat toBody = glm::inverse(bodyRotation);
  return bullet::toBullet(toBody * (centre - bodyNode.position()),
                          glm::normalize(toBody * rotation));
}

const btTransform& BoxCollider::partPose() const {
  return *partPose_;
}

void BoxCollider::setPartPose(const btTransform& pose) {
  *partPose_ = pose;
}

void BoxCollider::followNode() {
  if (body_ || !inWorld())
    return;
  const placement::Placement at = placement::of(node());
  const bool resized = at.scale != fittedScale_;
  if (resized)
    fitToScale(at.scale);
  const glm::vec3 centre = at.position + at.rotation * (center_ * at.scale);
  const bool turned = at.rotation != followedRotation_;
  // Scenery mostly stands still: its bounds are only recomputed when it moved. Sleeping bodies
  // around it are woken when it is filed anew.
  if (!resized && !turned && centre == followedCentre_)
    return;
  followedCentre_ = centre;
  followedRotation_ = at.rotation;
  // A box that only slides keeps its orientation as it was, unworked.
  btTransform pose = loose_->getWorldTransform();
  if (turned)
    pose.setRotation(bullet::toBullet(at.rotation));
  pose.setOrigin(bullet::toBullet(centre));
  loose_->setWorldTransform(pose);
  boxWorld_->boundsMoved(*loose_);
}

void BoxCollider::reflect(TypeBuilder<BoxCollider>& t) {
  t.field("center", &BoxCollider::center_);
  t.field("size", &BoxCollider::size_);
  t.field("isTrigger", &BoxCollider::isTrigger_);
  t.field("excludeLayers", &BoxCollider::excludeLayers_);
}

}  // namespace orbek
