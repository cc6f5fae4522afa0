#pragma once

#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/core/Event.h"
#include "platform/scene/Component.h"
#include "platform/scene/TemplateRef.h"

namespace orbek {

template <class T>
class TypeBuilder;
class BoxCollider;
class Node;
class Rigidbody;

// Something in the city the player can smash: a street object or a police helicopter. It is
// built from loose pieces (rigid bodies with box colliders) resting kinematic with their
// colliders off while one box collider of the intact object stands for the whole. A hand
// smashes it (scores), the player's body collapses it (no score), a grenade blows it up
// (scores, with an effect). It offers itself to the gun as a target, tells the police of
// every smash and explosion, and returns to exactly its intact state when its block is reused.
class CrashObj : public Component {
 public:
  const char* typeName() const override { return "CrashObj"; }
  static void reflect(TypeBuilder<CrashObj>& t);

  // Subtracted from the object's world position to give the explosion centre.
  glm::vec3 ExplosiveDelta{0.0f};
  float R = 2.0f;
  std::vector<Rigidbody*> RB;
  // Subtracted from the object's world position to place the explosion effect.
  glm::vec3 DeltaParticCreator{1.0f, 1.0f, 0.0f};
  TemplateRef ParticPerf;

  // Returns the class-wide state to how a fresh process has it; listed with the module's
  // other class-state resets so the test harness can start every test clean.
  static void resetClassState();

  // Any destructible object was smashed by a hand or exploded.
  static inline Event<> crash;
  // This object exploded.
  Event<> crash_local;
  // Pushes the pieces of a dropping smash each physics step.
  glm::vec3 Force{0.0f};
  float ExplosiveForce = 500.0f;
  bool Rec = false;
  bool Lock = false;
  bool CanDrop = true;
  bool IsHopter = false;
  Node* partic = nullptr;
  BoxCollider* BC = nullptr;
  std::vector<glm::vec3> defPos;
  std::vector<glm::quat> defQua;

  // The object has been used: smashed, collapsed, exploded or claimed by a shot.
  bool Used() const { return Lock; }
  void Used(bool used) { Lock = used; }

  // The grenade has arrived.
  void ActivateExplosive();
  // The player's body ran into it.
  void ContactBody();
  // A grenade has attached itself: the intact collider goes away.
  void GranateContact();
  void ActivateRigid(bool _Rec);
  void AddExplosive();
  void sendScore();
  // Back to intact, every piece where the scene placed it.
  void Reset();
  // Room for its pieces' places, made before it first starts (often only in play, when its
  // pooled block or helicopter is first used), so that keeping them allocates nothing then.
  void makeRoomForPiecePlaces();

  void onCreate() override;
  void onStart() override;
  void onPhysicsStep() override;
  void onCollision(const Collision& collision) override;

 private:
  void setPiecesLoose(bool loose);
  void placeEffect();
};

}  // namespace orbek
