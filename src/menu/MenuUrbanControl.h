#pragma once

#include <optional>
#include <vector>

#include "platform/physics/RaycastHit.h"
#include "platform/scene/Component.h"

namespace orbek {

template <class T>
class TypeBuilder;
class ButtonControl;
class Image;
class ItemInfo;
class SceneObject;
class Text;

// Runs the start menu: shows the records, carries the player's fingertips into every button's
// space for pressing with the hands, and casts the head's gaze ray. In phone mode the gaze
// selects buttons (a dwell ring on a cardboard holder, the headset button on an Oculus
// headset); in either mode looking at an information label fades it in. Without a gyroscope
// the phone's tilt tilts the menu.
class MenuUrbanControl : public Component {
 public:
  static constexpr const char* kButtonTag = "UI_Button";
  static constexpr const char* kLabelTag = "UI_Label";
  // How far the gaze reaches.
  static constexpr float kGazeRange = 15.0f;
  // The layer of the menu's buttons and labels. The gaze meets nothing else, so the floor and
  // the street behind the panel never stand in for a look at a control: looking off a button
  // is a miss, which lets its press end.
  static constexpr int kMenuLayer = 5;
  // Steps after the menu starts in which the gaze settles (0.3 s: the head's own placement
  // reaches the menu's camera a frame or two after the scene). A button the gaze rests on by
  // then fills no ring until the gaze has left it: back from a ride with the head turned where
  // START is, the menu waits for the player to look away and back.
  static constexpr int kSettleSteps = 15;

  const char* typeName() const override { return "MenuUrbanControl"; }
  static void reflect(TypeBuilder<MenuUrbanControl>& t);

  SceneObject* finger_R = nullptr;
  SceneObject* finger_L = nullptr;
  SceneObject* MainCam = nullptr;          // where the gaze starts; the rig's head when it has one
  std::vector<SceneObject*> localPoint_R;  // each button's right fingertip proxy
  std::vector<SceneObject*> localPoint_L;
  Image* Progress = nullptr;    // the dwell ring
  float SpeedFill = 0.05f;      // dwell progress per physics step
  ButtonControl* bc = nullptr;  // state: the button last selected by gaze
  ItemInfo* ii = nullptr;       // state: the label last looked at
  std::optional<RaycastHit> CastInfo;
  Text* ScoreRecord = nullptr;
  Text* Used_bonus = nullptr;
  Text* Crash_Copter = nullptr;
  Text* Crash_Trash = nullptr;
  Text* Fatal_Game = nullptr;
  Text* Complate_Game = nullptr;
  SceneObject* CenterMM = nullptr;  // the menu's pivot, tilted without a gyroscope

  void onStart() override;
  void onFrame() override;
  void onPhysicsStep() override;
  // The gaze has settled since the menu came: a button looked at from now on fills its ring.
  bool settled() const { return settleStepsLeft_ == 0; }

 private:
  void carryFingertips();
  void gazeMissed();
  void gazeOnButton(SceneObject& button);
  void gazeOnLabel(SceneObject& label);
  // Whether the gaze on `button` (nullptr: on none) is still the rest it found as the menu came.
  bool stillAtRest(const SceneObject* button);

  int settleStepsLeft_ = kSettleSteps;
  const SceneObject* restingOn_ = nullptr;  // the button the gaze rested on as the menu came
};

}  // namespace orbek
