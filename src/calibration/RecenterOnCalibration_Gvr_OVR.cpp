/*
 * Answers a completed calibration, in sensor mode only, by trying two recentre operations looked
 * up by name and stopping at the first that runs through. Failures come back as text for the log
 * instead of leaving as exceptions.
 */
#include "calibration/RecenterOnCalibration_Gvr_OVR.h"

#include <exception>

#include "calibration/TPoseCalibration.h"
#include "platform/app/OptionalPackages.h"
#include "platform/core/Log.h"
#include "platform/scene/TypeBuilder.h"
#include "settings/ORBEKSittings.h"

namespace orbek {

void RecenterOnCalibration_Gvr_OVR::onStart() {
  if (ORBEKSittings::Sensor())
    TPoseCalibration::Complate.subscribe(this, [this] { Calibration_onSuccess(); });
}

void RecenterOnCalibration_Gvr_OVR::onDestroy() {
  TPoseCalibration::Complate.unsubscribeAll(this);
}

void RecenterOnCalibration_Gvr_OVR::Calibration_onSuccess() {
  log::info(kSearchLine);
  std::string failure;
  // A package that is present but throws counts like a missing one, so the second is still tried.
  if (tryRecenter(kOculusRecenter, failure))
    return;
  log::info(std::string(kNoOculusLine) + failure);
  // tryRecenter writes the reason only when a package throws. Without this, an Oculus failure
  // would be repeated on the Google VR line when that package is merely missing.
  failure.clear();
  if (tryRecenter(kGoogleVRRecenter, failure))
    return;
  log::info(std::string(kNoGoogleVRLine) + failure);
}

// A package is outside the game: whatever goes wrong inside it must not stop the calibration.
bool RecenterOnCalibration_Gvr_OVR::tryRecenter(const char* name, std::string& failure) {
  const OptionalPackages::Operation recenter = OptionalPackages::find(name);
  if (!recenter)
    return false;
  try {
    recenter();
    return true;
  } catch (const std::exception& e) {
    failure = std::string(" (") + name + " failed: " + e.what() + ")";
  } catch (...) {
    failure = std::string(" (") + name + " failed)";
  }
  return false;
}

void RecenterOnCalibration_Gvr_OVR::reflect(TypeBuilder<RecenterOnCalibration_Gvr_OVR>& t) {
  t.operation("Calibration_onSuccess", &RecenterOnCalibration_Gvr_OVR::Calibration_onSuccess);
}

}  // namespace orbek
