#pragma once

#include "platform/render/LateHeadPose.h"
#include "platform/scene/Component.h"

namespace orbek {

template <class T>
class TypeBuilder;

// On the Oculus rig's centre-eye camera: the headset turns that camera with the player's
// head (the cardboard rig has SensorOrGVR for this). Each frame the camera takes the headset
// tracking's centre-eye rotation, so the Oculus build looks around on the desktop too; the
// picture is drawn with the pose predicted for when it reaches the screen.
class OculusHeadPose : public Component {
 public:
  const char* typeName() const override { return "OculusHeadPose"; }
  static void reflect(TypeBuilder<OculusHeadPose>& t);

  void onStart() override;
  void onFrame() override;
  void onDestroy() override;

 private:
  LateHeadPose drawnHead_;
};

}  // namespace orbek
