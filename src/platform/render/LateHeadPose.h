#pragma once

#include <functional>

#include <glm/gtc/quaternion.hpp>

namespace orbek {

class Node;
class RenderSystem;

// Turns a camera rig's head to the headset tracking's pose predicted for the moment the frame
// reaches the screen, only while the frame is drawn: just before drawing it keeps the head's
// rotation of the frame (the game's) and sets the predicted one, just after it puts the
// game's back. What hangs under the head (eye cameras, the HUD) follows into the picture.
class LateHeadPose {
 public:
  LateHeadPose() = default;
  ~LateHeadPose() { detach(); }
  LateHeadPose(const LateHeadPose&) = delete;
  LateHeadPose& operator=(const LateHeadPose&) = delete;

  // From now on `head` is drawn late under `render` whenever `applies` says so.
  void attach(RenderSystem& render, Node& head, std::function<bool()> applies);
  void detach();

 private:
  void drawLate();
  void restore();

  RenderSystem* render_ = nullptr;
  Node* head_ = nullptr;
  std::function<bool()> applies_;
  glm::quat framePose_{1.0f, 0.0f, 0.0f, 0.0f};
  bool drawingLate_ = false;
};

}  // namespace orbek
