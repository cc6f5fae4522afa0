#pragma once

#include <cstdint>

#include "platform/core/Color.h"
#include "platform/core/Curve.h"
#include "platform/core/Gradient.h"
#include "platform/scene/ActionList.h"
#include "platform/scene/Component.h"

namespace orbek {

template <class T>
class TypeBuilder;
class UIRect;
class Image;
class SceneObject;

// A three-dimensional menu button: a base plate with a movable face in front of it. In sensor
// mode a fingertip pushes the face in and the click happens when the face reaches the plate;
// in phone mode the menu's gaze (or the headset button) starts a glide of the face to the
// plate. Either way the press ends in a short effect and the click actions, run once a press.
// Depth convention: local z grows into the button.
class ButtonControl : public Component {
 public:
  enum class ClickMode : int32_t { Finish = 0, CardBoard = 1, none = 2 };

  const char* typeName() const override { return "ButtonControl"; }
  static void reflect(TypeBuilder<ButtonControl>& t);

  // Scene-set unless marked as state (the fields keep the button's declared order).
  UIRect* _base = nullptr;  // the base plate: press rectangle and pressed depth
  Image* _body = nullptr;   // the movable face
  Image* _effect = nullptr;
  float smth = 0.5f;       // face interpolation factor per physics step
  float clickBias = 5.0f;  // depth tolerance for touching and finishing (local z units)
  SceneObject* fingerPoint_L = nullptr;  // fingertips, placed in the button's local space
  SceneObject* fingerPoint_R = nullptr;
  bool LOCK_L = false;                   // state: the left fingertip is over the press rectangle
  bool LOCK_R = false;                   // state
  float OffsetBase_Z = 0.0f;             // state: the face's rest depth
  float wight_s = 0.0f, wight_e = 0.0f;  // state: the press rectangle's x range
  float hight_s = 0.0f, hight_e = 0.0f;  // state: its y range
  Gradient Color_On;                     // face colour over the hover level
  Color Select_Color;                    // face colour while pushed or gliding
  float t = 0.1f;                        // hover level step per physics step
  float gr = 0.0f;                       // state: hover level, 0 .. 1
  Curve Scale_Anim;                      // the effect's extra scale over its progress
  Gradient Color_Anim;                   // the effect's colour over its progress
  float t_Anim = 0.1f;                   // effect step per physics step
  float sca = 0.0f;                      // state: effect progress
  ClickMode Click = ClickMode::none;     // state
  ActionList ClickEvents;
  bool clicked = false;     // state: the click actions ran for this press
  bool lockPres_L = false;  // state: the left fingertip touched the face since it came over
  bool lockPres_R = false;  // state

  // A scene-bound pointer click: starts the look-and-select glide when idle, or again after a
  // finished press.
  void ClickButton();
  // Cancels the click: the effect and the state go back to idle.
  void OnTargetExit();
  // One relaxing step toward rest.
  void DefaultPose();
  void ClickE() { ClickEvents.invoke(); }

  void onStart() override;
  void onPhysicsStep() override;

 private:
  void advanceEffect();
  void glide();
  void fingerStep();
  void showEffect();
};

}  // namespace orbek
