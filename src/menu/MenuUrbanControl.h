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

 private:
  void carryFingertips();
  void gazeMissed();
  void gazeOnButton(SceneObject& button);
  void gazeOnLabel(SceneObject& label);
};

}  // namespace orbek
