/*
 * Shows the stored statistics at start, then on each physics step moves the fingertip proxies and
 * casts a ray from the head to find the button or label being looked at. A button is pressed by
 * setting ButtonControl::Click and a label is faded by setting ItemInfo::look; those components
 * carry out the glide and the fade in their own hooks. bc and ii keep the last targets so that a
 * miss can release them.
 */
#include "menu/MenuUrbanControl.h"

#include <string>

#include "menu/ButtonControl.h"
#include "menu/CamPlatformManager.h"
#include "menu/ItemInfo.h"
#include "platform/core/Maths.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/TypeBuilder.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "settings/ORBEKData.h"
#include "settings/ORBEKSittings.h"

namespace orbek {

namespace {
// Degrees the menu tilts per g of the phone's z acceleration, and how fast it follows.
constexpr float kTiltDegreesPerG = 90.0f;
constexpr float kTiltRate = 4.0f;
// The screen touch on the desktop stand-in.
constexpr int kTouchButton = 0;

void show(Text* text, int32_t value) {
  text->setText(std::to_string(value));
}
}  // namespace

void MenuUrbanControl::onStart() {
  show(ScoreRecord, ORBEKData::RecordScore());
  show(Used_bonus, ORBEKData::Used_bonus);
  show(Crash_Copter, ORBEKData::Crash_Copter);
  show(Crash_Trash, ORBEKData::Crash_Trash);
  show(Fatal_Game, ORBEKData::Fatal_Game);
  show(Complate_Game, ORBEKData::Final_Game);
  // The head of the camera rig replaces the scene-set MainCam, which stays in use when there is no
  // rig camera.
  if (SceneObject* head = CamPlatformManager::getRatatedHead())
    MainCam = head;
}

void MenuUrbanControl::onFrame() {
  if (ORBEKSittings::haveGyro())
    return;
  const glm::quat tilt = math::euler({Input::acceleration().z * kTiltDegreesPerG, 0.0f, 0.0f});
  Node& pivot = CenterMM->node();
  // Each frame covers a fraction of the remaining angle: at 0.02 s a frame that is 0.02 * 4 =
  // 0.08. A z reading of 0.5 g aims for a tilt of 45 degrees.
  pivot.setLocalRotation(math::nlerp(pivot.localRotation(), tilt, Time::deltaTime() * kTiltRate));
}

// Proxies are set by world position, so each one's local position gives the fingertip in its own
// parent's space. ButtonControl reads its fingertips as local positions.
void MenuUrbanControl::carryFingertips() {
  for (SceneObject* proxy : localPoint_R)
    proxy->node().setPosition(finger_R->node().position());
  for (SceneObject* proxy : localPoint_L)
    proxy->node().setPosition(finger_L->node().position());
}

void MenuUrbanControl::onPhysicsStep() {
  carryFingertips();
  const Node& head = MainCam->node();
  constexpr uint32_t kMenuControls = uint32_t{1} << kMenuLayer;
  CastInfo = engine().system<PhysicsWorld>().raycast(head.position(), head.forward(), kGazeRange,
                                                     false, kMenuControls);
  if (!CastInfo) {
    // A miss is passed on as well, since looking at nothing also counts as leaving the button.
    stillAtRest(nullptr);
    gazeMissed();
    return;
  }
  SceneObject& hit = *CastInfo->object;
  const bool onButton = hit.compareTag(kButtonTag);
  if (stillAtRest(onButton ? &hit : nullptr)) {
    Progress->setFillAmount(0.0f);
    return;
  }
  if (onButton && ORBEKSittings::PhoneSensors())
    gazeOnButton(hit);
  if (hit.compareTag(kLabelTag))
    gazeOnLabel(hit);
}

// During the settling steps the button under the gaze is recorded anew each time. Afterwards the
// first look elsewhere clears the record for good, so coming back to the same button works
// normally.
bool MenuUrbanControl::stillAtRest(const SceneObject* button) {
  if (settleStepsLeft_ > 0) {
    --settleStepsLeft_;
    restingOn_ = button;
  } else if (button != restingOn_) {
    restingOn_ = nullptr;
  }
  return restingOn_ != nullptr && button == restingOn_;
}

void MenuUrbanControl::gazeMissed() {
  if (ii) {
    ii->look = false;
    ii = nullptr;
  }
  // Clearing the pointer makes the cancel run once per look away, not on every step that misses.
  if (bc) {
    bc->OnTargetExit();
    bc = nullptr;
  }
  Progress->setFillAmount(0.0f);
}

// Another button straight after keeps the fill and leaves the first one as it was.
void MenuUrbanControl::gazeOnButton(SceneObject& button) {
  auto select = [&] {
    bc = button.getComponent<ButtonControl>();
    // Only an idle button is started, so a glide or a finished press is left to run on.
    if (bc->Click == ButtonControl::ClickMode::none)
      bc->Click = ButtonControl::ClickMode::CardBoard;
  };
  if (ORBEKSittings::CardBoard()) {
    // The select happens on the step after the ring is full: with SpeedFill 0.25, four steps fill
    // it and the fifth selects.
    if (Progress->fillAmount() < 1.0f) {
      Progress->setFillAmount(Progress->fillAmount() + SpeedFill);
      return;
    }
    select();
    Progress->setFillAmount(0.0f);
    return;
  }
  if (Input::getHeadsetButton(HeadsetButton::Primary) || Input::getMouseButtonDown(kTouchButton))
    select();
}

void MenuUrbanControl::gazeOnLabel(SceneObject& label) {
  if (ii)
    ii->look = false;
  // When the label is the same as before, look goes false and true again within this call, so its
  // fade is not disturbed.
  ii = label.getComponent<ItemInfo>();
  ii->look = true;
}

void MenuUrbanControl::reflect(TypeBuilder<MenuUrbanControl>& t) {
  t.field("finger_R", &MenuUrbanControl::finger_R).required();
  t.field("finger_L", &MenuUrbanControl::finger_L).required();
  t.field("MainCam", &MenuUrbanControl::MainCam).required();
  t.field("localPoint_R", &MenuUrbanControl::localPoint_R).required();
  t.field("localPoint_L", &MenuUrbanControl::localPoint_L).required();
  t.field("Progress", &MenuUrbanControl::Progress).required();
  t.field("SpeedFill", &MenuUrbanControl::SpeedFill);
  t.field("ScoreRecord", &MenuUrbanControl::ScoreRecord).required();
  t.field("Used_bonus", &MenuUrbanControl::Used_bonus).required();
  t.field("Crash_Copter", &MenuUrbanControl::Crash_Copter).required();
  t.field("Crash_Trash", &MenuUrbanControl::Crash_Trash).required();
  t.field("Fatal_Game", &MenuUrbanControl::Fatal_Game).required();
  t.field("Complate_Game", &MenuUrbanControl::Complate_Game).required();
  t.field("CenterMM", &MenuUrbanControl::CenterMM).required();
}

}  // namespace orbek
