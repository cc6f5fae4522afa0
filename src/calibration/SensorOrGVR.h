#pragma once

#include <glm/gtc/quaternion.hpp>

#include "platform/render/LateHeadPose.h"
#include "platform/scene/Component.h"

namespace orbek {

template <class T>
class TypeBuilder;
class Camera;
struct ViewerProfile;

// The head source of the cardboard camera rig: holds the rig's three cameras (the main one
// for the single view, the two eyes for the split stereo view) and turns the head to where
// the headset tracking says the centre eye looks. With the depth sensor it also makes the
// player's heading at each successful calibration the new straight ahead.
//
// The game reads the head as it was at the frame's start; only while the frame is drawn does
// the head take the pose predicted for the moment the picture reaches the eyes, so the view
// keeps up with a turning head (the eye cameras and the HUD hang under the head and follow).
// Seen through a viewer's lenses, the eyes sit as far apart as the lenses and see as much as
// they do.
class SensorOrGVR : public Component {
 public:
  const char* typeName() const override { return "SensorOrGVR"; }
  static void reflect(TypeBuilder<SensorOrGVR>& t);

  // ---- scene-set
  Camera* mainCam = nullptr;  // the single-view camera; its local rotation is the head's
  Camera* Left = nullptr;     // left eye of the stereo view
  Camera* Right = nullptr;    // right eye of the stereo view

  Camera* MainCam() const { return mainCam; }
  Camera* LeftEye() const { return Left; }
  Camera* RightEye() const { return Right; }

  // Calibration success: the pose's own rotation is not needed, only the moment.
  void NativeRecenter(const glm::quat& rot);

  void onStart() override;
  void onFrame() override;
  void onDestroy() override;

 private:
  bool followsHeadset() const;
  void fitEyesToViewer(const ViewerProfile& viewer);

  LateHeadPose drawnHead_;
};

}  // namespace orbek
