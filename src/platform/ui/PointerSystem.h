#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/render/RenderTypes.h"
#include "platform/scene/EngineSystem.h"

namespace orbek {

class Camera;
class Component;
class Engine;
class SceneObject;

// The pointers that can point at things.
enum class PointerKind : uint8_t {
  Mouse,  // the desktop's mouse: hovers wherever it is, clicks with the left button
  Touch,  // a finger on the screen: points only while it touches, clicks when it lifts
  Gaze,   // the centre of the head camera's view (the cardboard gaze pointer); clicks with the
          // headset's primary button, a touch of the screen, or Enter
  Count
};
inline constexpr size_t kPointerKindCount = static_cast<size_t>(PointerKind::Count);

// Tells scene objects that a pointer came onto them, left them or clicked them: their
// components' onPointerEnter, onPointerExit and onPointerClick hooks. Runs at the start of
// every frame, after input has been read, for each live pointer:
//   1. its ray: the gaze along the main camera's forward from its position; the mouse and a
//      touch through their screen point, by the camera whose viewport holds it (an eye's
//      half of the split view), else the main camera;
//   2. what the ray meets: a raycast-target UI graphic (UiRaycaster) or a collider (the
//      physics ray cast, triggers passed through), the nearest first; a graphic on an
//      overlay canvas before anything, since it is drawn over the scene;
//   3. the receiver: from the object hit upwards, the first object with an active component
//      that handlesPointerEvents() (a button under its label), else the object hit;
//   4. exit on the receiver left, enter on the new one; a click when the press ends on the
//      receiver it began on, also when both fell between two frames.
// What a pointer is on when a scene is loaded (or comes to rest on in its first moments) is
// not entered: the pointer has to come onto a thing to choose it, so a menu that appears under
// a still gaze (back from a ride, the gaze where START is) waits until the player looks away
// and back.
// Touches arrive as the left mouse button (as SDL reports them), so the mouse and the touch
// pointer are not meant to be live together. The pointer system owns no objects: a receiver
// destroyed while pointed at is forgotten without an exit.
class PointerSystem : public EngineSystem {
 public:
  explicit PointerSystem(Engine& engine);

  int systemOrder() const override { return kSystemOrder; }
  void beginFrame() override;
  void objectFreed(SceneObject& object) override;

  // Which pointers are live; only the gaze is at first. Switching one off exits what it was
  // on and forgets a press.
  void setPointerEnabled(PointerKind kind, bool enabled);
  bool pointerEnabled(PointerKind kind) const;
  // The pointers for a view: the gaze in the headset's split view, the mouse on the desktop.
  void usePointersForView(bool headsetView);

  // The receiver a pointer is on now (nullptr: none).
  SceneObject* hovered(PointerKind kind) const;
  // The object a ray points at now, as a pointer sees it (the receiver), or nullptr.
  SceneObject* receiverAt(const Ray& ray) const;
  // The camera the pointers look through: the render system's main camera, or nullptr.
  Camera* pointerCamera() const;

 private:
  // Right after the input system (-1000), before anything else reads the frame.
  static constexpr int kSystemOrder = -900;

  struct Pointer {
    bool enabled = false;
    bool held = false;                 // the press was down at the last update
    SceneObject* hovered = nullptr;    // the receiver it is on
    SceneObject* pressed = nullptr;    // the receiver the press began on
    double settlesUntil = -1.0;        // after a load: what it rests on is taken without entering
    SceneObject* unentered = nullptr;  // taken so at a load: leaving it is no exit
  };

  void update(PointerKind kind, Pointer& pointer);
  std::optional<Ray> rayFor(PointerKind kind) const;
  static bool pressHeld(PointerKind kind);
  static bool pressWentDown(PointerKind kind);
  static bool pressWentUp(PointerKind kind);
  void release(PointerKind kind, Pointer& pointer);
  void moveTo(Pointer& pointer, SceneObject* receiver);
  void deliver(SceneObject& receiver, void (Component::*hook)());

  Engine& engine_;
  std::array<Pointer, kPointerKindCount> pointers_;
  std::vector<Component*> listed_;  // reused by deliver
  bool delivering_ = false;
};

}  // namespace orbek
