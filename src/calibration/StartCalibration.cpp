/*
 * Hides the menu at start and brings it back through EndAnimation, either when the intro ends or
 * at once when the intro is skipped. onComplate starts the intro and sets _check, which lets the
 * physics step put on the menu music once the source is silent. ORBEKData::MenuFullLoad chooses
 * between the two paths and is cleared after it has been read.
 */
#include "calibration/StartCalibration.h"

#include "calibration/TPoseCalibration.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioFieldCodecs.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/Node.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/TypeBuilder.h"
#include "settings/LoadControl.h"
#include "settings/ORBEKData.h"
#include "settings/ORBEKSittings.h"

namespace orbek {
namespace {

// Animator bools of the intro.
constexpr const char* kSkipIntro = "Empty";
constexpr const char* kCardBoardIntro = "CardBoard";
constexpr const char* kRunIntro = "Run";

}  // namespace

void StartCalibration::onStart() {
  TargetElement->setActive(false);
  MenuElements->setActive(false);
  BodyPers->setActive(false);

  if (ORBEKSittings::Sensor()) {
    // Saved before the skip branch below can run, because EndAnimation moves this object back here
    // in sensor mode.
    OldPosition = node().position();
    TPoseCalibration::Complate.subscribe(this, [this] { onComplate(); });
  } else if (ORBEKSittings::PhoneSensors()) {
    if (ORBEKData::MenuFullLoad())
      onComplate();
    Source->setLoop(false);
    // Phone mode starts the music right here, whereas sensor mode leaves it to onPhysicsStep after
    // onComplate.
    startMenuMusic();
  }

  // The skip path calls EndAnimation itself and so undoes the hiding at the top. It must stay
  // after that hiding, or the menu would end up hidden.
  if (!ORBEKData::MenuFullLoad()) {
    ani->setEnabled(true);
    ani->SetBool(kSkipIntro, true);
    EndAnimation();
  }
  // Cleared only after both tests above have read it; the next start then skips the intro unless
  // the flag is set again.
  ORBEKData::MenuFullLoad(false);
  ani->SetBool(kCardBoardIntro, false);
}

void StartCalibration::onComplate() {
  Source->setLoop(false);
  _check = true;
  ani->setEnabled(true);
  ani->SetBool(kRunIntro, true);
  LoadControl::MenuLoaded(true);
}

// Only the phone path shows TargetElement; with the sensor it stays hidden as onStart left it.
void StartCalibration::EndAnimation() {
  if (ORBEKSittings::Sensor())
    node().setPosition(OldPosition);
  else
    TargetElement->setActive(true);
  MenuElements->setActive(true);
  BodyPers->setActive(true);
}

void StartCalibration::HighElements() {
  TargetElement->setActive(false);
  MenuElements->setActive(false);
  LoadText->setActive(true);
}

// The source does not loop, so whatever it holds first (the intro sound) plays out before the
// menu music starts, and the music starts again each time it ends.
void StartCalibration::onPhysicsStep() {
  // While _check is false a silent source is left silent, so in sensor mode no music starts before
  // the calibration completes.
  if (_check && !Source->isPlaying())
    startMenuMusic();
}

void StartCalibration::onDestroy() {
  TPoseCalibration::Complate.unsubscribeAll(this);
}

void StartCalibration::startMenuMusic() {
  Source->setClip(Main_Theme);
  Source->play();
}

// The intro animation calls EndAnimation at its end and HighElements when the game loads.
void StartCalibration::reflect(TypeBuilder<StartCalibration>& t) {
  t.field("ani", &StartCalibration::ani).required();
  t.field("MenuElements", &StartCalibration::MenuElements).required();
  t.field("TargetElement", &StartCalibration::TargetElement).required();
  t.field("BodyPers", &StartCalibration::BodyPers).required();
  t.field("LoadText", &StartCalibration::LoadText).required();
  t.field("OldPosition", &StartCalibration::OldPosition);
  t.field("Source", &StartCalibration::Source).required();
  t.field("Main_Theme", &StartCalibration::Main_Theme);
  t.field("_check", &StartCalibration::_check);
  t.operation("onComplate", &StartCalibration::onComplate);
  t.operation("EndAnimation", &StartCalibration::EndAnimation);
  t.operation("HighElements", &StartCalibration::HighElements);
}

}  // namespace orbek
