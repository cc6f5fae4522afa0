#pragma once

#include <memory>

#include <glm/vec3.hpp>

#include "platform/scene/Component.h"

namespace orbek {

template <class T>
class TypeBuilder;
class Animator;
class AudioClip;
class AudioSource;
class SceneObject;

// Stages the start menu's first appearance. With the depth sensor the menu stays hidden until
// the player has completed the calibration pose, which starts the intro and the menu music;
// with the phone alone the intro starts at once. Coming back to the menu later in the same
// process skips the intro. Owns its subscription to the calibration's completion and the
// menu-music restart.
class StartCalibration : public Component {
 public:
  const char* typeName() const override { return "StartCalibration"; }
  static void reflect(TypeBuilder<StartCalibration>& t);

  // ---- scene-set
  Animator* ani = nullptr;               // the intro: bools "Empty", "CardBoard", "Run"
  SceneObject* MenuElements = nullptr;   // the menu's controls, hidden until the intro ends
  SceneObject* TargetElement = nullptr;  // shown at the intro's end without the sensor
  // The player's body model as the player sees it, hidden and shown whole: its pieces are
  // renderers of their own, so the model's object stands for its renderer.
  SceneObject* BodyPers = nullptr;
  SceneObject* LoadText = nullptr;  // the loading notice
  glm::vec3 OldPosition{0.0f};      // where this object stood at start (sensor mode)
  AudioSource* Source = nullptr;    // the intro sound, then the menu music
  std::shared_ptr<const AudioClip> Main_Theme;
  bool _check = false;  // restart the menu music whenever the source falls silent

  // The calibration has completed (or, without the sensor, the menu starts): the intro runs.
  void onComplate();
  // The intro's end: the menu and the body model appear.
  void EndAnimation();
  // The menu makes way for the loading notice.
  void HighElements();

  void onStart() override;
  void onPhysicsStep() override;
  void onDestroy() override;

 private:
  void startMenuMusic();
};

}  // namespace orbek
