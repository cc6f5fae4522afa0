#pragma once

#include <string>

#include "platform/scene/Component.h"

namespace orbek {

template <class T>
class TypeBuilder;

// Asks an optional headset package to recentre its display when a calibration completes:
// the Oculus package first, then the Google VR viewer. The packages are found by name at run
// time, so the game runs unchanged without either; then nothing is recentred here. Owns only
// its subscription.
class RecenterOnCalibration_Gvr_OVR : public Component {
 public:
  // The names under which the headset packages offer their recentre.
  static constexpr const char* kOculusRecenter = "OVRManager.display.RecenterPose";
  static constexpr const char* kGoogleVRRecenter = "GvrViewer.Instance.Recenter";

  static constexpr const char* kSearchLine =
      "Recenter on calibration: looking for the Oculus or Google VR package and its recenter";
  static constexpr const char* kNoOculusLine =
      "Recenter on calibration: no Oculus package found, trying the Google VR package";
  static constexpr const char* kNoGoogleVRLine =
      "Recenter on calibration: no Google VR package found, the headset is not recentred";

  const char* typeName() const override { return "RecenterOnCalibration_Gvr_OVR"; }
  static void reflect(TypeBuilder<RecenterOnCalibration_Gvr_OVR>& t);

  void Calibration_onSuccess();

  void onStart() override;
  void onDestroy() override;

 private:
  // Runs the package's recentre; false (with the reason) when it is missing or fails.
  static bool tryRecenter(const char* name, std::string& failure);
};

}  // namespace orbek
