#pragma once

#include <cstdint>

#include <glm/glm.hpp>

#include "platform/scene/Component.h"

namespace orbek {

template <class T>
class TypeBuilder;
class UIRect;
class SceneObject;

// A hover decoration of a menu button: grows the button and its background while the pointer
// (the gaze) is on it and shrinks them afterwards, optionally ending the hover by itself after
// a few seconds. It also carries the menu's stereo view on/off action.
class VR_ScalerButton : public Component {
 public:
  // Physics steps a second the hover timer counts in.
  static constexpr uint32_t kStepsPerSecond = 50;

  const char* typeName() const override { return "VR_ScalerButton"; }
  static void reflect(TypeBuilder<VR_ScalerButton>& t);

  UIRect* Background = nullptr;
  UIRect* BaseButton = nullptr;
  glm::vec2 MaxSizeBack{0.0f}, MinSizeBack{0.0f};
  glm::vec2 MaxSizeBase{0.0f}, MinSizeBase{0.0f};
  SceneObject* Text = nullptr;  // optional caption shown while hovered
  float smthAnimate = 2.0f;     // size interpolation rate per second
  bool scaleShow = false;       // state: growing (true) or shrinking
  bool animationWork = false;   // state: a size animation runs
  bool TimeLife = false;        // the hover ends by itself after timeLife
  bool work = false;            // state: the hover timer runs
  uint32_t _t = 0;              // state: hover timer, physics steps
  uint32_t timeLife = 4;        // hover life, seconds

  void StartHover();
  void OnHover() { StartHover(); }
  void StartLeave();
  void OnLeave() { StartLeave(); }
  // One animation step of one rectangle toward `size`; ends the animation once the width is
  // within half a unit of the target.
  void RectangleTransformScale(UIRect* rect, const glm::vec2& size, bool toMin);
  // Flips the stored stereo view choice and applies it to the camera rig.
  void Set_On_Off_VR();

  void onFrame() override;
  void onPhysicsStep() override;
};

}  // namespace orbek
