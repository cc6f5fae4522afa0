#pragma once

#include "platform/scene/Component.h"

namespace orbek {

template <class T>
class TypeBuilder;

// On the Oculus rig's centre-eye camera: the headset turns that camera with the player's
// head (the cardboard rig has SensorOrGVR for this). Each frame the camera takes the headset
// tracking's centre-eye rotation, so the Oculus build looks around on the desktop too.
class OculusHeadPose : public Component {
 public:
  const char* typeName() const override { return "OculusHeadPose"; }
  static void reflect(TypeBuilder<OculusHeadPose>& t);

  void onFrame() override;
};

}  // namespace orbek
