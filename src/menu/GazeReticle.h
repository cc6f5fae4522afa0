#pragma once

#include "platform/scene/Component.h"

namespace orbek {

template <class T>
class TypeBuilder;
class SceneObject;

// The gaze's dot (and the dwell ring around it) hung on the head camera. The dot is drawn over
// everything, so where it hangs only decides how far away each eye sees it: it is put at the
// distance of whatever the head looks at (a button, a label, the panel, the floor), so in the
// split view it sits on that surface instead of floating before or behind it, and it grows
// with that distance, so it always covers the same part of the view.
class GazeReticle : public Component {
 public:
  const char* typeName() const override { return "GazeReticle"; }
  static void reflect(TypeBuilder<GazeReticle>& t);

  // ---- scene-set
  SceneObject* Head = nullptr;  // where the look starts; the camera rig's head when it has one
  float nearest = 0.3f;         // the closest it comes, metres
  float farthest = 15.0f;       // where it rests when the look meets nothing, metres
  float sizePerMetre = 0.001f;  // world size of one of its units per metre of distance

  // How far away it hangs now, metres.
  float distance() const { return distance_; }

  void onStart() override;
  void onAfterFrame() override;

 private:
  float lookDistance() const;

  float distance_ = 0.0f;
};

}  // namespace orbek
