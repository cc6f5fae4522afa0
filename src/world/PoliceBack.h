#pragma once

#include <glm/vec3.hpp>

#include "platform/scene/Component.h"

namespace orbek {

template <class T>
class TypeBuilder;
class SceneObject;

// The ground pursuit: a police vehicle on the police carrier that closes in from behind while
// the player is slower than the police and falls back while the player is faster. Its
// closeness, 0 (far end) to 1 (right behind), is the wanted level on the HUD; at 0.95 the
// player is caught and the run ends as "WANTED". Every smashed object pushes the police back a
// little, the police bonus throws them back to the far end. One per game scene.
class PoliceBack : public Component {
 public:
  // Closeness at which the player is caught.
  static constexpr float kCaught = 0.95f;

  const char* typeName() const override { return "PoliceBack"; }
  static void reflect(TypeBuilder<PoliceBack>& t);

  SceneObject* Player = nullptr;     // the player, or its reference point on the carrier
  SceneObject* PoliceMan = nullptr;  // the police vehicle
  float k_Stop_police = 2.0f;        // push-back per crashed object, world units
  glm::vec3 needPolice{0.0f};        // where the vehicle is heading, carrier coordinates
  float smth = 0.5f;       // sideways following per physics step, and the vehicle's top speed
  float Min_dist = 1.0f;   // nearest distance behind the player; a carrier z once started
  float Max_dist = 10.0f;  // farthest distance behind the player; a carrier z once started
  float Delta_speedPolice = 0.001f;  // police advantage per step over the slowest ride
  float Min_Max = 0.0f;              // 1 / (near z - far z)
  float PoliceDist = 0.0f;           // closeness in [0, 1]

  // Returns the class-wide state to how a fresh process has it; listed with the module's
  // other class-state resets so the test harness can start every test clean.
  static void resetClassState();

  static inline PoliceBack* localPolice = nullptr;

  // The police bonus: the chase starts again from the far end.
  static void Dest_Police();
  // An object was smashed or blown up.
  void Crash();

  void onCreate() override;
  void onStart() override;
  void onPhysicsStep() override;
  void onDestroy() override;

 private:
  glm::vec3 playerOnCarrier() const;
};

}  // namespace orbek
