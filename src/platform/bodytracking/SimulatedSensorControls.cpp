/*
 * Turns key presses, mouse buttons and mouse motion into calls on a SimulatedSensor and its first
 * person. State that outlasts one event (held lean keys, aim angles, stepped out, the second
 * person) is kept here, and small helpers compute the resulting lean or aim direction from it.
 * Handlers return true when the input was theirs, so the caller can pass the rest on. status()
 * reads pose and lean from the person, but aiming, stepping out and the second person from the
 * state kept here.
 */
#include "platform/bodytracking/SimulatedSensorControls.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Maths.h"

namespace orbek::bt {
namespace {

// The keys below and the text describing them stay together here.
constexpr int kStandingKey = '1';
constexpr int kTPoseKey = '2';
constexpr int kRightArm90Key = '3';
constexpr int kNaturalTPoseKey = '4';
constexpr int kLeanLeftKey = 'q';
constexpr int kLeanRightKey = 'e';
constexpr int kRightPunchKey = 'f';
constexpr int kLeftPunchKey = 'r';
constexpr int kSweepLeftKey = 'a';
constexpr int kSweepRightKey = 'd';
constexpr int kSweepUpKey = 'w';
constexpr int kSweepDownKey = 's';
constexpr int kStepOutKey = 'o';
constexpr int kSecondPersonKey = 'p';
constexpr int kDisconnectKey = 'k';

// Letters are printed in upper case for reading, but the constants above are lower case: keyDown
// matches 'q', not 'Q'.
constexpr std::string_view kHelpText =
    "Simulated person (--tracker sim):\n"
    "  1 / 2 / 3                  stand / T-pose / right arm raised with the forearm up (90 deg)\n"
    "  4                          natural T-pose: arms a little low and forward, elbows bent,\n"
    "                             wrists dropped, swaying a little\n"
    "  Q / E (hold)               lean left / right\n"
    "  right mouse button         start / stop aiming the right arm; the mouse then turns it\n"
    "  F / R                      punch with the right / left hand\n"
    "  A / D / W / S              sweep the right hand left / right / up / down\n"
    "  O                          step out of the sensor's view / back in\n"
    "  P                          a second person appears beside the first / leaves\n"
    "  K                          unplug / plug in the sensor\n";

// RightArm90 leaves the switch for the final return, so a value outside the enum still gets a
// name.
const char* poseName(SimPose pose) {
  switch (pose) {
    case SimPose::Standing:
      return "standing";
    case SimPose::TPose:
      return "T-pose";
    case SimPose::NaturalTPose:
      return "natural T-pose";
    case SimPose::RightArm90:
      break;
  }
  return "right arm 90";
}

}  // namespace

// Keeps a reference, so the sensor must outlive these controls.
SimulatedSensorControls::SimulatedSensorControls(SimulatedSensor& sensor) : sensor_(sensor) {}

std::string_view SimulatedSensorControls::helpText() {
  return kHelpText;
}

bool SimulatedSensorControls::keyDown(int key) {
  SimulatedPerson& person = sensor_.person();
  switch (key) {
    case kStandingKey:
      // Choosing a pose ends aim mode, so later mouse motion no longer reaches applyAim(). The aim
      // angles are kept.
      aiming_ = false;
      person.setPose(SimPose::Standing);
      return true;
    case kTPoseKey:
      aiming_ = false;
      person.setPose(SimPose::TPose);
      return true;
    case kRightArm90Key:
      aiming_ = false;
      person.setPose(SimPose::RightArm90);
      return true;
    case kNaturalTPoseKey:
      aiming_ = false;
      person.setPose(SimPose::NaturalTPose);
      return true;
    case kLeanLeftKey:
      // Sets a flag instead of toggling, so repeated key-down events while the key is held change
      // nothing.
      leanLeftHeld_ = true;
      applyLean();
      return true;
    case kLeanRightKey:
      leanRightHeld_ = true;
      applyLean();
      return true;
    case kRightPunchKey:
      person.punch(SimHand::Right);
      return true;
    case kLeftPunchKey:
      person.punch(SimHand::Left);
      return true;
    case kSweepLeftKey:
      person.sweep(SimHand::Right, SimSweep::Left);
      return true;
    case kSweepRightKey:
      person.sweep(SimHand::Right, SimSweep::Right);
      return true;
    case kSweepUpKey:
      person.sweep(SimHand::Right, SimSweep::Up);
      return true;
    case kSweepDownKey:
      person.sweep(SimHand::Right, SimSweep::Down);
      return true;
    case kStepOutKey:
      // Flips on each call, unlike the lean flags: two key-down events take the person out and
      // back in.
      steppedOut_ = !steppedOut_;
      if (steppedOut_)
        person.stepOut();
      else
        person.stepIn();
      return true;
    case kSecondPersonKey:
      toggleSecondPerson();
      return true;
    case kDisconnectKey:
      // Asks the sensor instead of keeping a flag, so the key still does the right thing after
      // other code has disconnected it.
      if (sensor_.connected())
        sensor_.disconnect();
      else
        sensor_.reconnect();
      return true;
    default:
      return false;
  }
}

// Only the lean keys act on release; other keys return false here even if keyDown took them.
bool SimulatedSensorControls::keyUp(int key) {
  if (key == kLeanLeftKey)
    leanLeftHeld_ = false;
  else if (key == kLeanRightKey)
    leanRightHeld_ = false;
  else
    return false;
  applyLean();
  return true;
}

bool SimulatedSensorControls::mouseButtonDown(MouseButton button) {
  if (button != MouseButton::Right)
    return false;
  // Aiming resumes at the angles where it last stopped, and applyAim() points the arm there before
  // the mouse moves.
  aiming_ = !aiming_;
  if (aiming_)
    applyAim();
  else
    sensor_.person().stopAiming();
  return true;
}

bool SimulatedSensorControls::mouseMoved(float rightPixels, float downPixels) {
  if (!aiming_)
    return false;
  // Clamping the stored angle drops motion past the limit, so turning back takes effect at once.
  // 40 pixels to the right add 40 * 0.25 = 10 degrees; 40 pixels down take 10 degrees off the
  // pitch.
  aimYaw_ = std::clamp(aimYaw_ + rightPixels * kAimDegreesPerPixel, -kMaxAimYawDegrees,
                       kMaxAimYawDegrees);
  aimPitch_ = std::clamp(aimPitch_ - downPixels * kAimDegreesPerPixel, -kMaxAimPitchDegrees,
                         kMaxAimPitchDegrees);
  applyAim();
  return true;
}

void SimulatedSensorControls::applyLean() {
  // Both held, or neither: upright. Negative leans to the person's left.
  const float lean = (leanRightHeld_ ? kLeanDegrees : 0.0f) - (leanLeftHeld_ ? kLeanDegrees : 0.0f);
  // Left alone gives 0 - 20 = -20 degrees. With both held it is 20 - 20 = 0, and releasing one
  // brings back the other's lean.
  sensor_.person().setLean(lean);
}

void SimulatedSensorControls::applyAim() {
  // Straight ahead is towards the sensor (room -z); the person's right is room -x.
  const float yaw = aimYaw_ * math::kDeg2Rad;
  const float pitch = aimPitch_ * math::kDeg2Rad;
  // Has length 1 for any pair of angles. Yaw 30 with pitch 0 gives about (-0.5, 0, -0.87): towards
  // the sensor and to the person's right.
  const glm::vec3 direction{-std::sin(yaw) * std::cos(pitch), std::sin(pitch),
                            -std::cos(yaw) * std::cos(pitch)};
  sensor_.person().aimRightArm(direction);
}

void SimulatedSensorControls::toggleSecondPerson() {
  if (second_) {
    // The sensor owns the person; second_ must be cleared after the removal, or status() and the
    // next press would use a stale pointer.
    sensor_.removePerson(*second_);
    second_ = nullptr;
  } else {
    second_ = sensor_.addSecondPerson();
  }
}

std::string SimulatedSensorControls::status() const {
  const SimulatedPerson& person = sensor_.person();
  std::string line = std::string("sim: ") + poseName(person.pose());
  if (aiming_)
    line += ", aiming";
  if (person.lean() < 0.0f)
    line += ", leaning left";
  else if (person.lean() > 0.0f)
    line += ", leaning right";
  if (steppedOut_)
    line += ", stepped out";
  if (second_)
    line += ", two people";
  line += sensor_.connected() ? ", sensor connected" : ", sensor unplugged";
  return line;
}

}  // namespace orbek::bt
