#include "calibration/StartCalibration.h"

#include "calibration/TPoseCalibration.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/Node.h"
#include "platform/scene/SceneObject.h"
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
    OldPosition = node().position();
    TPoseCalibration::Complate.subscribe(this, [this] { onComplate(); });
  } else if (ORBEKSittings::PhoneSensors()) {
    if (ORBEKData::MenuFullLoad())
      onComplate();
    Source->setLoop(false);
    startMenuMusic();
  }

  if (!ORBEKData::MenuFullLoad()) {
    ani->setEnabled(true);
    ani->SetBool(kSkipIntro, true);
    EndAnimation();
  }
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

}  // namespace orbek
