#pragma once

#include <memory>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "platform/scene/Component.h"
#include "platform/scene/Sequence.h"

namespace orbek {

template <class T>
class TypeBuilder;
class MeshRenderer;
class Node;
class SceneObject;
class Text3D;
class Texture;

// The calibration camera view: while a T-pose calibration is due it shows the player what the
// depth sensor sees (its colour image and the user image on two surfaces) with the progress
// text, and a connection-lost display instead when the sensor goes away. It switches the
// tracker's depth, colour and user modules on while it streams and off when it closes. It
// streams from the moment it is enabled until the first successful calibration of the process;
// afterwards it comes back only while a new calibration is under way.
//
// Owns nothing of the scene: the surfaces, the backdrop, the two displays, the text and the
// head anchor are the scene's. It keeps the two textures it shows alive while it shows them.
class RGBCalibrationVisualizer : public Component {
 public:
  static constexpr const char* kProgressPrefix = "CALIBRATION  ";
  // The stream closes this long (seconds of game time) after the last progress above 1 %,
  // once this view has closed a stream before.
  static constexpr float kCloseAfterSeconds = 0.5f;
  // The streaming sequence waits this long (seconds of game time) before it opens the stream.
  static constexpr float kStreamDelaySeconds = 0.1f;
  // Progress (in per cent) above which a report restarts the stream and the close timer.
  static constexpr float kRestartAbovePercent = 1.0f;

  const char* typeName() const override { return "RGBCalibrationVisualizer"; }
  static void reflect(TypeBuilder<RGBCalibrationVisualizer>& t);

  // ---- scene-set
  MeshRenderer* sprt = nullptr;       // shows the colour image
  MeshRenderer* sprtColor = nullptr;  // shows the user image
  SceneObject* BackGround = nullptr;  // backdrop of the stream and of the lost display
  SceneObject* ConnectionLostItems = nullptr;
  SceneObject* VisualiserItems = nullptr;
  Node* headAnchor = nullptr;  // where the view rides when autoFindGvrHead
  Text3D* progressText = nullptr;
  bool autoFindGvrHead = false;

  // ---- run-time state
  Node* stackPoint = nullptr;  // the view's first child, when autoFindGvrHead
  bool streamingEnabled = false;
  bool calibratedOnce = false;        // this view has closed a stream
  bool firstCalibrationEvent = true;  // while true the close timer idles
  float calibrationTimeOut = 0.0f;    // game seconds since the last progress above 1 %

  // True once any view has closed the stream in this process.
  static bool Collibrated() { return collibrated; }

  // Handlers of the texture, calibration and connection events.
  void UpdateTexture(const std::shared_ptr<Texture>& txtr,
                     const std::shared_ptr<Texture>& txtrColor);
  void StartStream();
  void CloseStream(const glm::quat& a);
  void ChangeProgress(float progress);
  void OnCalibrationFail();
  void ShowConnectionProblem();
  void HideConnectionProblem();

  // "CALIBRATION  " + the progress in whole per cent + "%".
  static std::string ProgressText(float progress);

  void onEnable() override;
  void onFrame() override;
  void onDisable() override;

  // Returns the class-wide state to how a fresh process has it; listed with the module's
  // other class-state resets so the test harness can start every test clean.
  static void resetClassState();

 private:
  friend struct RGBCalibrationVisualizerState;

  Sequence StreamingSequence();
  void Subscribe();
  void Unsubscribe();
  void SetRenderersEnabled(bool enabled);
  void AttachToHead();
  static void ShowTexture(MeshRenderer* surface, Texture* texture);
  static void SetShown(SceneObject* object, bool shown);

  std::shared_ptr<Texture> shownImage_;
  std::shared_ptr<Texture> shownUserImage_;
  long shownPercent_ = -1;  // the per cent the progress text shows; none yet

  static inline bool collibrated = false;
};

}  // namespace orbek
