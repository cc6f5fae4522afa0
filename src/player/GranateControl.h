#pragma once

#include <cstdint>

#include "platform/scene/Component.h"

namespace orbek {

template <class T>
class TypeBuilder;
class CrashObj;
class GranatePool;
class Node;
class ParticleEmitter;

// A homing grenade fired by the hand gun. It flies straight at its target at a fixed pace per
// physics step, sticks to it, and sets the target off: a helicopter at once, a street object
// only when the moving world has carried it close to the player. It owns nothing but its own
// object. A grenade of the gun's pool (GranatePool) is switched off when it goes off and
// handed out again; one made on its own is destroyed.
class GranateControl : public Component {
 public:
  const char* typeName() const override { return "GranateControl"; }
  static void reflect(TypeBuilder<GranateControl>& t);

  // The target's node: flown to, then the grenade's parent.
  Node* ToMove = nullptr;
  // Distance covered per physics step in flight.
  float speedForce = 0.005f;
  CrashObj* ExplosiveObj = nullptr;
  // Squared distance to the player under which an attached grenade goes off.
  float DistActivate = 5.0f;
  // The gun's node, standing for the player.
  Node* Player = nullptr;
  // In flight; false once attached.
  bool Move = true;
  // The look of the template: a smoke trail behind the grenade and the burst of its blast.
  // Both are left behind where it goes off and removed once their particles have died.
  ParticleEmitter* Trail = nullptr;
  ParticleEmitter* Blast = nullptr;
  // Particles the blast throws out.
  int32_t BlastParticles = 30;
  // Seconds the trail and the blast live on after the grenade has gone.
  float EffectLifetime = 2.0f;

  void onPhysicsStep() override;
  void onDestroy() override;

  // The pool that takes this grenade back when it has gone off (nullptr: none, it is
  // destroyed then).
  void joinPool(GranatePool* pool) { pool_ = pool; }
  // Back to the state of a fresh copy of its template before it is fired again: in flight,
  // no target, its trail and blast empty.
  void rearm();
  // Sent off by the gun at a target its shot has claimed: the grenade flies to the target's
  // node and stands for the player by `player`.
  void fireAt(CrashObj& target, Node& player);
  // Gives up its target without going off: the target was put back intact (its block dressed
  // anew) or taken out of the world. The trail is left to fade; a pooled grenade goes back to
  // its pool.
  void release();

 private:
  bool targetGone() const;
  bool dueToGoOff() const;
  void goOff();
  void leave();
  void attach();
  void leaveEffectBehind(ParticleEmitter* effect, int32_t burst);

  GranatePool* pool_ = nullptr;
  bool targetClaimed_ = false;  // the target has been seen claimed by the shot
};

}  // namespace orbek
