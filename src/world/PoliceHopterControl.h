#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "platform/core/Event.h"
#include "platform/render/Sprite.h"
#include "platform/scene/Component.h"

namespace orbek {

template <class T>
class TypeBuilder;
class AudioClip;
class AudioSource;
class CrashObj;
class LensFlare;
class ParticleEmitter;
class SceneObject;
class SpriteRenderer;

// A police helicopter flying with the player: it turns its body and gun slowly toward the
// player's hips, shows its reload state on a small indicator, brightens its laser sight while
// on target and fires at a fixed rhythm; a shot on target stops the player dead. Its
// destructible body can be blown up: the unit then drops out of its spawner slot as a wreck,
// is pooled once the player has passed it, and its slot brings it back later.
class PoliceHopterControl : public Component {
 public:
  // Largest aim error, in degrees, at which a shot still hits (strictly below).
  static constexpr float kHitAngle = 2.0f;
  // Laser brightness while on target and while off target.
  static constexpr float kLaserOnTarget = 20.0f;
  static constexpr float kLaserOffTarget = 1.0f;

  const char* typeName() const override { return "PoliceHopterControl"; }
  static void reflect(TypeBuilder<PoliceHopterControl>& t);

  SceneObject* Gun = nullptr;
  SceneObject* Player = nullptr;  // found at start: the avatar's hip bone
  SceneObject* Boby = nullptr;
  int32_t ReloadTime = 200;  // physics steps of reloading
  int32_t reload_time = 0;
  ParticleEmitter* FireGun = nullptr;
  bool CanFire = true;
  std::vector<Sprite> Indications;  // reload frames, from empty to full
  SpriteRenderer* indicator = nullptr;
  float smth = 0.01f;  // turning and laser smoothing per physics step
  Event<> crash;       // shot down
  CrashObj* CrashControl = nullptr;
  AudioSource* Source = nullptr;
  std::shared_ptr<const AudioClip> Fire;
  LensFlare* Laser = nullptr;
  bool Active = true;  // flying; false for a wreck
  glm::quat rot{1.0f, 0.0f, 0.0f, 0.0f};
  glm::quat realRot{1.0f, 0.0f, 0.0f, 0.0f};

  // Back into flying state before a (re)spawn.
  void Reset();
  // Shot down: the unit becomes a wreck left in the street.
  void Off();

  // Whether a shot at this aim error hits.
  static bool OnTarget(float aimError) { return aimError < kHitAngle; }
  // The indicator frame for a reload counter, with `frames` frames to choose from.
  static int IndicatorFrame(int32_t reloadCounter, int32_t reloadTime, int frames);

  void onStart() override;
  void onPhysicsStep() override;
  void onDestroy() override;

 private:
  void recycleWreckBehindPlayer();
  void turnTowardPlayer();
  void showReload();
  void fire(float aimError);
};

}  // namespace orbek
