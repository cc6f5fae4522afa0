#include "platform/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>

#include <btBulletDynamicsCommon.h>
#include <glm/geometric.hpp>

#include "platform/physics/BodyWorld.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/BulletMaths.h"
#include "platform/physics/CollisionObjectKind.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/TypeBuilder.h"

namespace orbek {
namespace {

constexpr float kMinMass = 1e-3f;
// A node further than this from where the body last put it has been moved by hand.
constexpr float kTeleportDistance = 1e-4f;
constexpr float kTeleportAlignment = 1.0f - 1e-6f;
const btVector3 kZero(0, 0, 0);

}  // namespace

Rigidbody::Rigidbody()
    : compound_(std::make_unique<btCompoundShape>(false)),
      sentPose_(std::make_unique<btTransform>(btTransform::getIdentity())) {
  // Made with the body, at the load: a body first switched on in play (a broken body's piece)
  // lists its boxes without allocating.
  parts_.reserve(kPartsMadeRoomFor);
  btRigidBody::btRigidBodyConstructionInfo info(mass_, nullptr, compound_.get());
  body_ = std::make_unique<btRigidBody>(info);
  body_->setUserPointer(this);
  body_->setUserIndex(collision_object::kBody);
}

Rigidbody::~Rigidbody() {
  if (world_)
    world_->removeBody(*this);
}

void Rigidbody::setMass(float mass) {
  mass_ = std::max(mass, kMinMass);
  if (world_)
    applyMassAndMode();
}

void Rigidbody::setUseGravity(bool useGravity) {
  useGravity_ = useGravity;
  if (world_)
    applyMassAndMode();
}

void Rigidbody::setKinematic(bool kinematic) {
  if (kinematic == isKinematic_)
    return;
  isKinematic_ = kinematic;
  if (!world_)
    return;
  // The body leaves the world to change its kind and comes back at rest where its node is,
  // which is where the body last put it unless the game moved it since.
  world_->extractBody(*this);
  placeAtNode();
  body_->setLinearVelocity(kZero);
  body_->setAngularVelocity(kZero);
  body_->clearForces();
  applyMassAndMode();
  world_->insertBody(*this);
}

void Rigidbody::setDrag(float drag) {
  drag_ = std::clamp(drag, 0.0f, 1.0f);
  body_->setDamping(drag_, angularDrag_);
}

void Rigidbody::setAngularDrag(float angularDrag) {
  angularDrag_ = std::clamp(angularDrag, 0.0f, 1.0f);
  body_->setDamping(drag_, angularDrag_);
}

glm::vec3 Rigidbody::velocity() const {
  return bullet::toGlm(body_->getLinearVelocity());
}

void Rigidbody::setVelocity(const glm::vec3& velocity) {
  if (isKinematic_)
    return;
  body_->setLinearVelocity(bullet::toBullet(velocity));
  wake();
}

glm::vec3 Rigidbody::angularVelocity() const {
  return bullet::toGlm(body_->getAngularVelocity());
}

void Rigidbody::setAngularVelocity(const glm::vec3& angularVelocity) {
  if (isKinematic_)
    return;
  body_->setAngularVelocity(bullet::toBullet(angularVelocity));
  wake();
}

void Rigidbody::wake() {
  if (!isKinematic_)
    body_->activate(true);
}

glm::vec3 Rigidbody::position() const {
  return world_ ? bullet::toGlm(body_->getWorldTransform().getOrigin()) : node().position();
}

glm::quat Rigidbody::rotation() const {
  return world_ ? bullet::toGlm(body_->getWorldTransform().getRotation()) : node().rotation();
}

void Rigidbody::addForce(const glm::vec3& force, ForceMode mode) {
  if (!world_ || isKinematic_)
    return;
  wake();
  const btVector3 f = bullet::toBullet(force);
  switch (mode) {
    case ForceMode::Force:
      body_->applyCentralForce(f);
      break;
    case ForceMode::Acceleration:
      body_->applyCentralForce(f * mass_);
      break;
    case ForceMode::Impulse:
      body_->applyCentralImpulse(f);
      break;
    case ForceMode::VelocityChange:
      body_->setLinearVelocity(body_->getLinearVelocity() + f);
      break;
  }
}

void Rigidbody::addTorque(const glm::vec3& torque, ForceMode mode) {
  if (!world_ || isKinematic_)
    return;
  wake();
  const btVector3 t = bullet::toBullet(torque);
  switch (mode) {
    case ForceMode::Force:
      body_->applyTorque(t);
      break;
    case ForceMode::Acceleration:
      body_->applyTorque(body_->getInvInertiaTensorWorld().inverse() * t);
      break;
    case ForceMode::Impulse:
      body_->applyTorqueImpulse(t);
      break;
    case ForceMode::VelocityChange:
      body_->setAngularVelocity(body_->getAngularVelocity() + t);
      break;
  }
}

void Rigidbody::addRelativeTorque(const glm::vec3& torque, ForceMode mode) {
  addTorque(rotation() * torque, mode);
}

void Rigidbody::addExplosionForce(float strength, const glm::vec3& centre, float radius,
                                  ForceMode mode) {
  if (!world_ || isKinematic_ || radius <= 0.0f)
    return;
  const glm::vec3 away = position() - centre;
  const float distance = glm::length(away);
  if (distance >= radius)
    return;
  const glm::vec3 direction = distance > 1e-6f ? away / distance : glm::vec3(0.0f, 1.0f, 0.0f);
  addForce(direction * (strength * (1.0f - distance / radius)), mode);
}

void Rigidbody::onEnable() {
  bodyWorldOf(engine()).addBody(*this);
}

void Rigidbody::onDisable() {
  if (world_)
    world_->removeBody(*this);
}

Collider* Rigidbody::part(int childIndex) const {
  if (parts_.empty())
    return nullptr;
  // Bullet leaves the index unset (-1) for shapes that are not compound children.
  if (childIndex < 0 || childIndex >= static_cast<int>(parts_.size()))
    childIndex = 0;
  return parts_[static_cast<size_t>(childIndex)];
}

void Rigidbody::attach(BoxCollider& box) {
  parts_.push_back(&box);
  box.body_ = this;
  rebuildShape();
}

void Rigidbody::detach(BoxCollider& box) {
  std::erase(parts_, &box);
  box.body_ = nullptr;
  rebuildShape();
}

void Rigidbody::enterWorld(BodyWorld& world) {
  world_ = &world;
  placeAtNode();
  rebuildShape();
}

void Rigidbody::leaveWorld() {
  world_->extractBody(*this);
  for (BoxCollider* box : parts_)
    box->body_ = nullptr;
  parts_.clear();
  while (compound_->getNumChildShapes() > 0)
    compound_->removeChildShapeByIndex(compound_->getNumChildShapes() - 1);
  world_ = nullptr;
}

void Rigidbody::rebuildShape() {
  if (!world_)
    return;
  world_->extractBody(*this);
  while (compound_->getNumChildShapes() > 0)
    compound_->removeChildShapeByIndex(compound_->getNumChildShapes() - 1);
  builtScale_ = node().lossyScale();
  for (BoxCollider* box : parts_) {
    box->fitToScale(box->node().lossyScale());
    box->setPartPose(box->poseIn(node()));
    compound_->addChildShape(box->partPose(), &box->shape());
  }
  compound_->recalculateLocalAabb();
  applyMassAndMode();
  world_->insertBody(*this);
}

void Rigidbody::updatePart(BoxCollider& box) {
  if (!world_)
    return;
  if (box.node().lossyScale() != box.fittedScale()) {
    rebuildShape();
    return;
  }
  const btTransform pose = box.poseIn(node());
  if (pose == box.partPose())
    return;
  const auto index = std::find(parts_.begin(), parts_.end(), &box) - parts_.begin();
  box.setPartPose(pose);
  // Moving one piece keeps the body in the world (and its contacts) at a fraction of a rebuild.
  compound_->updateChildTransform(static_cast<int>(index), pose, true);
  if (!isKinematic_) {
    btVector3 inertia;
    compound_->calculateLocalInertia(mass_, inertia);
    body_->setMassProps(mass_, inertia);
    body_->updateInertiaTensor();
  }
  body_->activate(true);
  world_->boundsMoved(*body_);
}

void Rigidbody::applyMassAndMode() {
  int flags = body_->getCollisionFlags() &
              ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
  if (isKinematic_) {
    body_->setMassProps(0, kZero);
    // Bullet marks a massless body static; a kinematic one must stay in the moving set so
    // that its velocity is derived from how its node moves.
    flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
  } else {
    btVector3 inertia(mass_ / 6, mass_ / 6, mass_ / 6);  // a unit cube's, for a body without boxes
    if (compound_->getNumChildShapes() > 0)
      compound_->calculateLocalInertia(mass_, inertia);
    body_->setMassProps(mass_, inertia);
  }
  body_->setCollisionFlags(flags);
  // A kinematic body is awake while it exists, so that it meets sleeping scenery; a dynamic one
  // falls asleep when it comes to rest and is woken by whatever could move it.
  body_->forceActivationState(isKinematic_ ? DISABLE_DEACTIVATION : ACTIVE_TAG);
  body_->activate(true);
  body_->updateInertiaTensor();
  const bool falls = useGravity_ && !isKinematic_;
  const int bodyFlags = body_->getFlags() & ~BT_DISABLE_WORLD_GRAVITY;
  body_->setFlags(falls ? bodyFlags : bodyFlags | BT_DISABLE_WORLD_GRAVITY);
  body_->setGravity(falls ? bullet::toBullet(world_->gravity()) : kZero);
  body_->setDamping(drag_, angularDrag_);
}

void Rigidbody::placeAtNode() {
  const Node& n = node();
  writtenPosition_ = n.position();
  writtenRotation_ = n.rotation();
  const btTransform pose = bullet::toBullet(writtenPosition_, writtenRotation_);
  *sentPose_ = pose;
  body_->setWorldTransform(pose);
  body_->setInterpolationWorldTransform(pose);
}

void Rigidbody::followNode() {
  if (!world_)
    return;
  const Node& n = node();
  if (n.lossyScale() != builtScale_)
    rebuildShape();
  const glm::vec3 position = n.position();
  const glm::quat rotation = n.rotation();
  if (isKinematic_) {
    // The world derives the kinematic body's velocity from this move.
    body_->setWorldTransform(bullet::toBullet(position, rotation));
    world_->boundsMoved(*body_);
    return;
  }
  const bool moved = glm::length(position - writtenPosition_) > kTeleportDistance ||
                     std::abs(glm::dot(rotation, writtenRotation_)) < kTeleportAlignment;
  if (moved) {
    placeAtNode();
    wake();
    world_->boundsMoved(*body_);
  }
}

bool Rigidbody::writeToNode() {
  if (!world_ || isKinematic_)
    return false;
  // A body at rest has not moved: its node (and what hangs below it) is left alone.
  const btTransform& pose = body_->getWorldTransform();
  if (pose == *sentPose_)
    return false;
  *sentPose_ = pose;
  const glm::vec3 position = bullet::toGlm(pose.getOrigin());
  const glm::quat rotation = bullet::toGlm(pose.getRotation());
  Node& n = node();
  n.setPosition(position);
  n.setRotation(rotation);
  writtenPosition_ = n.position();
  writtenRotation_ = n.rotation();
  return true;
}

void Rigidbody::reflect(TypeBuilder<Rigidbody>& t) {
  t.field("mass", &Rigidbody::mass_);
  t.field("useGravity", &Rigidbody::useGravity_);
  t.field("isKinematic", &Rigidbody::isKinematic_);
  t.field("drag", &Rigidbody::drag_);
  t.field("angularDrag", &Rigidbody::angularDrag_);
  t.operation("wake", &Rigidbody::wake);
  t.disallowMultiple();
}

void Rigidbody::onCreate() {
  setMass(mass_);
  setDrag(drag_);
  setAngularDrag(angularDrag_);
}

}  // namespace orbek
