#include "platform/physics/ContactReporter.h"

#include <algorithm>
#include <utility>

#include <btBulletDynamicsCommon.h>

#include "platform/physics/BulletMaths.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneObject.h"

namespace orbek {
namespace {

// Separations (negative: overlap) below which a pair counts as touching. A pair keeps
// touching up to a slightly larger gap than it takes to begin, so that a box resting on the
// floor does not begin its contact again at every small bounce (the contacts' stay gap is the
// class's kContactStay, which the world's step also reads).
constexpr float kTriggerBegin = 0.0f;
constexpr float kTriggerStay = 0.01f;
constexpr float kContactBegin = 0.005f;

// Room made at the start, so that a busy scene does not grow the lists while it plays:
// contact points and touching pairs, reports due in one step.
constexpr std::size_t kReservedContacts = 512;
constexpr std::size_t kReservedReports = 64;

uint64_t pairKey(const Collider& a, const Collider& b) {
  return (static_cast<uint64_t>(a.colliderId()) << 32) | b.colliderId();
}

bool keyHas(uint64_t key, uint32_t id) {
  return static_cast<uint32_t>(key >> 32) == id || static_cast<uint32_t>(key) == id;
}

// Whether a contact of these two is anybody's business (see the physics world's comment).
bool mayReport(const Collider& a, const Collider& b) {
  if (&a == &b || !a.touchable() || !b.touchable() || &a.object() == &b.object())
    return false;
  if ((a.isCapsule() && b.belongsTo(a.object())) || (b.isCapsule() && a.belongsTo(b.object())))
    return false;
  const Rigidbody* bodyA = a.attachedRigidbody();
  const Rigidbody* bodyB = b.attachedRigidbody();
  if (bodyA && bodyA == bodyB)
    return false;
  if (a.excludesEntry(b) || b.excludesEntry(a))
    return false;
  return a.isTrigger() || b.isTrigger() || bodyA || bodyB;
}

}  // namespace

// One contact point of a collider pair found in the step, `a` being the collider with the
// lower identity.
struct ContactReporter::Sample {
  uint64_t key = 0;
  uint32_t order = 0;  // the order Bullet listed it in: ties of the sort are settled alike
  Collider* a = nullptr;
  Collider* b = nullptr;
  glm::vec3 pointOnA{0.0f};
  glm::vec3 pointOnB{0.0f};
  glm::vec3 normalOnB{0.0f};  // out of b, towards a
  float separation = 0.0f;
};

// A callback due: the receiver's object is told about `other`.
struct ContactReporter::Report {
  enum class Kind { Trigger, Collision, ControllerHit };
  Kind kind = Kind::Trigger;
  Collider* receiver = nullptr;  // cleared when it leaves the world, or once delivered
  Collider* other = nullptr;     // cleared when it leaves the world
  Collision collision;
  ControllerHit hit;
};

ContactReporter::ContactReporter(ColliderLookup colliderOf) : colliderOf_(colliderOf) {
  samples_.reserve(kReservedContacts);
  touching_.reserve(kReservedContacts);
  nowTouching_.reserve(kReservedContacts);
  reports_.reserve(kReservedReports);
}

ContactReporter::~ContactReporter() = default;

void ContactReporter::reportStep(btCollisionDispatcher& dispatcher) {
  collectSamples(dispatcher);
  findBeginnings();
}

void ContactReporter::forget(const Collider& collider) {
  const uint32_t id = collider.colliderId();
  std::erase_if(touching_, [id](const Touch& touch) { return keyHas(touch.key, id); });
  for (Report& report : reports_)
    if (report.receiver == &collider || report.other == &collider)
      report.receiver = report.other = nullptr;
}

void ContactReporter::collectSamples(btCollisionDispatcher& dispatcher) {
  samples_.clear();
  uint32_t order = 0;
  const int manifolds = dispatcher.getNumManifolds();
  for (int m = 0; m < manifolds; ++m) {
    const btPersistentManifold& manifold = *dispatcher.getManifoldByIndexInternal(m);
    // Bullet leaves the contacts of two resting things as they were: so do we (findBeginnings
    // keeps their pairs).
    if (!manifold.getBody0()->isActive() && !manifold.getBody1()->isActive())
      continue;
    for (int p = 0; p < manifold.getNumContacts(); ++p) {
      const btManifoldPoint& point = manifold.getContactPoint(p);
      if (point.getDistance() >= kContactStay)
        continue;
      Sample sample;
      sample.a = colliderOf_(*manifold.getBody0(), point.m_index0);
      sample.b = colliderOf_(*manifold.getBody1(), point.m_index1);
      if (!sample.a || !sample.b || sample.a == sample.b)
        continue;
      sample.order = order++;
      sample.pointOnA = bullet::toGlm(point.getPositionWorldOnA());
      sample.pointOnB = bullet::toGlm(point.getPositionWorldOnB());
      sample.normalOnB = bullet::toGlm(point.m_normalWorldOnB);
      sample.separation = static_cast<float>(point.getDistance());
      if (sample.a->colliderId() > sample.b->colliderId()) {
        std::swap(sample.a, sample.b);
        std::swap(sample.pointOnA, sample.pointOnB);
        sample.normalOnB = -sample.normalOnB;
      }
      sample.key = pairKey(*sample.a, *sample.b);
      samples_.push_back(sample);
    }
  }
  std::sort(samples_.begin(), samples_.end(), [](const Sample& l, const Sample& r) {
    return l.key != r.key ? l.key < r.key : l.order < r.order;
  });
}

// Pairs of two resting colliders were not looked at this step: they stay as they were.
void ContactReporter::findBeginnings() {
  const std::size_t reportsBefore = reports_.size();
  nowTouching_.clear();
  auto previous = touching_.begin();
  const auto resting = [](const Touch& touch) {
    return !touch.a->collisionObject().isActive() && !touch.b->collisionObject().isActive();
  };
  const auto keepRestingBefore = [&](uint64_t key) {
    for (; previous != touching_.end() && previous->key < key; ++previous)
      if (resting(*previous))
        nowTouching_.push_back(*previous);
  };
  for (std::size_t first = 0; first < samples_.size();) {
    std::size_t last = first + 1;
    while (last < samples_.size() && samples_[last].key == samples_[first].key)
      ++last;
    const Sample& pair = samples_[first];
    keepRestingBefore(pair.key);
    const bool was = previous != touching_.end() && previous->key == pair.key;
    if (was)
      ++previous;
    if (mayReport(*pair.a, *pair.b)) {
      const bool trigger = pair.a->isTrigger() || pair.b->isTrigger();
      const float threshold =
          trigger ? (was ? kTriggerStay : kTriggerBegin) : (was ? kContactStay : kContactBegin);
      const bool touches =
          std::any_of(samples_.begin() + static_cast<std::ptrdiff_t>(first),
                      samples_.begin() + static_cast<std::ptrdiff_t>(last),
                      [threshold](const Sample& s) { return s.separation < threshold; });
      if (touches) {
        nowTouching_.push_back({pair.key, pair.a, pair.b});
        if (!was)
          queueBeginning(trigger, first, last, threshold);
      }
    }
    first = last;
  }
  for (; previous != touching_.end(); ++previous)
    if (resting(*previous))
      nowTouching_.push_back(*previous);
  touching_.swap(nowTouching_);
  deliverReports(reportsBefore);
}

void ContactReporter::queueBeginning(bool trigger, std::size_t first, std::size_t last,
                                     float threshold) {
  Collider* a = samples_[first].a;
  Collider* b = samples_[first].b;
  if (trigger) {
    // The trigger hears of it first, then whatever entered it.
    Collider* volume = a->isTrigger() ? a : b;
    Collider* entering = volume == a ? b : a;
    reports_.push_back({Report::Kind::Trigger, volume, entering, {}, {}});
    reports_.push_back({Report::Kind::Trigger, entering, volume, {}, {}});
    return;
  }
  Report toA{Report::Kind::Collision, a, b, {}, {}};
  Report toB{Report::Kind::Collision, b, a, {}, {}};
  for (std::size_t i = first; i < last && toA.collision.contactCount < Collision::kMaxContacts;
       ++i) {
    const Sample& s = samples_[i];
    if (s.separation >= threshold)
      continue;
    const std::size_t n = toA.collision.contactCount++;
    toA.collision.contacts[n] = {s.pointOnB, s.normalOnB, s.separation, a, b};
    toB.collision.contacts[n] = {s.pointOnA, -s.normalOnB, s.separation, b, a};
    toB.collision.contactCount = toA.collision.contactCount;
  }
  reports_.push_back(toA);
  reports_.push_back(toB);
}

void ContactReporter::reportControllerHits(CharacterController& capsule,
                                           std::span<const ControllerHit> hits) {
  const std::size_t from = reports_.size();
  for (const ControllerHit& hit : hits)
    reports_.push_back({Report::Kind::ControllerHit, &capsule, hit.collider, {}, hit});
  deliverReports(from);
}

// ---- delivery --------------------------------------------------------------------------------

// Handlers may switch colliders off, destroy objects, move the capsule (which reports more)
// or add reports: every report is re-read before each call, and one whose colliders left the
// world stops there.
void ContactReporter::deliverReports(std::size_t from) {
  ++deliveryDepth_;
  for (std::size_t i = from; i < reports_.size(); ++i)
    deliver(i);
  --deliveryDepth_;
  if (deliveryDepth_ == 0)
    reports_.clear();
}

void ContactReporter::deliver(std::size_t index) {
  for (std::size_t k = 0;; ++k) {
    const Report& report = reports_[index];
    if (!report.receiver || !report.other || !report.receiver->touchable() ||
        !report.other->touchable())
      break;
    SceneObject& object = report.receiver->object();
    if (!object.activeInHierarchy() || k >= object.components().size())
      break;
    Component& component = *object.components()[k];
    if (component.destroyed())
      continue;
    Collider& other = *report.other;
    switch (report.kind) {
      case Report::Kind::Trigger:
        component.onTriggerEnter(other);
        break;
      case Report::Kind::Collision: {
        Collision collision = report.collision;
        collision.collider = &other;
        collision.object = &other.object();
        collision.rigidbody = other.attachedRigidbody();
        component.onCollision(collision);
        break;
      }
      case Report::Kind::ControllerHit: {
        ControllerHit hit = report.hit;
        hit.object = &other.object();
        hit.rigidbody = other.attachedRigidbody();
        component.onControllerHit(hit);
        break;
      }
    }
  }
  reports_[index].receiver = nullptr;  // delivered: an outer delivery passes it by
}

}  // namespace orbek
