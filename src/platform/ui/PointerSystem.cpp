#include "platform/ui/PointerSystem.h"

#include <vector>

#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Node.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UiRaycaster.h"

namespace orbek {
namespace {

// How far into the scene a pointer reaches, in world units.
constexpr float kPointerReach = 1000.0f;
// After a load, what a pointer comes to rest on within this long (real seconds) is taken
// without entering it: the head's own placement reaches the new scene's camera only in its
// first frames.
constexpr double kSettleSeconds = 0.3;

bool takesPointerEvents(const SceneObject& object) {
  for (const auto& component : object.components())
    if (component->handlesPointerEvents() && component->isActiveAndEnabled())
      return true;
  return false;
}

// A disabled handler does not stop the climb. With no handler up to the root, the hit object
// itself is the receiver, so its own components still get the hooks.
SceneObject* receiverFor(SceneObject& hit) {
  for (Node* n = &hit.node(); n; n = n->parent())
    if (takesPointerEvents(n->object()))
      return &n->object();
  return &hit;
}

// Reads a flag on the object, so the pointer must still refer to live memory; objectFreed sees to
// that for the stored ones.
bool gone(const SceneObject* object) {
  return object == nullptr || object->destroyed();
}

}  // namespace

PointerSystem::PointerSystem(Engine& engine) : engine_(engine) {
  pointers_[static_cast<size_t>(PointerKind::Gaze)].enabled = true;
  engine_.scenes().addLoadedHandler([this](Scene&) {
    for (Pointer& pointer : pointers_)
      pointer.settlesUntil = Time::realtimeSinceStartup() + kSettleSeconds;
  });
}

void PointerSystem::setPointerEnabled(PointerKind kind, bool enabled) {
  Pointer& pointer = pointers_[static_cast<size_t>(kind)];
  if (pointer.enabled == enabled)
    return;
  // The exit goes out while the pointer still counts as enabled. Clearing pressed means a release
  // after switching back on cannot click the old object.
  if (!enabled) {
    moveTo(pointer, nullptr);
    pointer.pressed = nullptr;
  }
  pointer.enabled = enabled;
  // A press already down when the pointer comes alive is not its press.
  pointer.held = enabled && pressHeld(kind);
}

bool PointerSystem::pointerEnabled(PointerKind kind) const {
  return pointers_[static_cast<size_t>(kind)].enabled;
}

void PointerSystem::usePointersForView(bool headsetView) {
  setPointerEnabled(PointerKind::Gaze, headsetView);
  setPointerEnabled(PointerKind::Mouse, !headsetView);
  setPointerEnabled(PointerKind::Touch, false);
}

SceneObject* PointerSystem::hovered(PointerKind kind) const {
  return pointers_[static_cast<size_t>(kind)].hovered;
}

Camera* PointerSystem::pointerCamera() const {
  const auto* render = engine_.findSystem<RenderSystem>();
  return render ? render->mainCamera() : nullptr;
}

void PointerSystem::beginFrame() {
  // The enabled flag is read just before each update, so a hook run for one pointer can switch off
  // a later one within the same frame.
  for (size_t i = 0; i < kPointerKindCount; ++i)
    if (pointers_[i].enabled)
      update(static_cast<PointerKind>(i), pointers_[i]);
}

void PointerSystem::objectFreed(SceneObject& object) {
  for (Pointer& pointer : pointers_) {
    if (pointer.hovered == &object)
      pointer.hovered = nullptr;
    if (pointer.pressed == &object)
      pointer.pressed = nullptr;
    if (pointer.unentered == &object)
      pointer.unentered = nullptr;
  }
}

// A press and its release may both fall between two frames (a quick click): the frame then
// sees the button go down and up without it being held, and that is a whole click. A release
// and a new press between two frames end the old press before the new one begins.
void PointerSystem::update(PointerKind kind, Pointer& pointer) {
  const bool held = pressHeld(kind);
  const bool down = pressWentDown(kind);
  const bool up = pressWentUp(kind);
  const bool releasedFirst = pointer.held && (!held || (up && down));
  const bool pressed = pointer.held ? releasedFirst && held : held || down;
  const bool releasedAfter = !pointer.held && pressed && !held;
  pointer.held = held;

  // A finger points only while it touches (and on the frame it lifts, to click).
  const bool pointing = kind != PointerKind::Touch || held || pressed || releasedFirst;
  const std::optional<Ray> ray = pointing ? rayFor(kind) : std::nullopt;
  SceneObject* receiver = ray ? receiverAt(*ray) : nullptr;
  // Still on something of the scene before (kept across the load): leaving it is an exit.
  const bool settling = Time::realtimeSinceStartup() < pointer.settlesUntil &&
                        (gone(pointer.hovered) || pointer.hovered == pointer.unentered);
  if (settling) {
    pointer.hovered = receiver;
    pointer.unentered = receiver;
  } else {
    pointer.settlesUntil = -1.0;
    moveTo(pointer, receiver);
  }

  if (releasedFirst)
    release(kind, pointer);
  if (pressed)
    pointer.pressed = pointer.hovered;
  if (releasedAfter)
    release(kind, pointer);
}

// A click when the press ends on the receiver it began on.
void PointerSystem::release(PointerKind kind, Pointer& pointer) {
  SceneObject* pressed = pointer.pressed;
  pointer.pressed = nullptr;
  if (pressed && pressed == pointer.hovered)
    deliver(*pressed, &Component::onPointerClick);
  if (kind == PointerKind::Touch)
    moveTo(pointer, nullptr);
}

// The gaze looks along the head camera; the mouse and a finger point through the camera whose
// part of the screen they are on, so in the split view a click on the right half's picture
// of a button reaches that button through the right eye.
std::optional<Ray> PointerSystem::rayFor(PointerKind kind) const {
  const Camera* camera = pointerCamera();
  if (!camera)
    return std::nullopt;
  if (kind == PointerKind::Gaze)
    return Ray{camera->node().position(), camera->node().forward()};
  const glm::vec2 point = Input::mousePosition();
  if (const Camera* under = engine_.findSystem<RenderSystem>()->screenCameraAt(point))
    camera = under;
  return camera->screenPointToRay(point);
}

bool PointerSystem::pressHeld(PointerKind kind) {
  if (kind != PointerKind::Gaze)
    return Input::getMouseButton(0);
  // The sources are joined into one press: going from the mouse button to Return without a gap
  // neither ends it nor begins another.
  return Input::getHeadsetButton(HeadsetButton::Primary) || Input::getMouseButton(0) ||
         Input::getKey(KeyCode::Return) || Input::getKey(KeyCode::KeypadEnter);
}

bool PointerSystem::pressWentDown(PointerKind kind) {
  if (kind != PointerKind::Gaze)
    return Input::getMouseButtonDown(0);
  return Input::getHeadsetButtonDown(HeadsetButton::Primary) || Input::getMouseButtonDown(0) ||
         Input::getKeyDown(KeyCode::Return) || Input::getKeyDown(KeyCode::KeypadEnter);
}

bool PointerSystem::pressWentUp(PointerKind kind) {
  if (kind != PointerKind::Gaze)
    return Input::getMouseButtonUp(0);
  return Input::getHeadsetButtonUp(HeadsetButton::Primary) || Input::getMouseButtonUp(0) ||
         Input::getKeyUp(KeyCode::Return) || Input::getKeyUp(KeyCode::KeypadEnter);
}

SceneObject* PointerSystem::receiverAt(const Ray& ray) const {
  const std::optional<UiHit> ui = UiRaycaster::raycast(engine_, ray);
  if (ui && ui->overlay)
    return receiverFor(ui->graphic->object());
  // The graphic's distance also limits the physics ray. With a graphic at 3 units, a collider at 2
  // wins and one at exactly 3 loses to the graphic.
  const float uiDistance = ui ? ui->distance : kPointerReach;
  if (auto* physics = engine_.findSystem<PhysicsWorld>()) {
    const auto hit = physics->raycast(ray.origin, ray.direction, uiDistance);
    if (hit && hit->object && !gone(hit->object) && (!ui || hit->distance < ui->distance))
      return receiverFor(*hit->object);
  }
  return ui ? receiverFor(ui->graphic->object()) : nullptr;
}

void PointerSystem::moveTo(Pointer& pointer, SceneObject* receiver) {
  if (receiver == pointer.hovered)
    return;
  SceneObject* left = pointer.hovered;
  pointer.hovered = receiver;
  const bool entered = left != pointer.unentered;
  pointer.unentered = nullptr;
  if (!gone(left) && entered)
    deliver(*left, &Component::onPointerExit);
  if (!gone(receiver))
    deliver(*receiver, &Component::onPointerEnter);
}

// Hooks may add components or destroy things: the receivers are listed first, and each is
// asked again whether it is still active and enabled right before its hook. The list is
// reused; a hook that switches a pointer off delivers again inside this delivery, and that
// one lists into a list of its own.
void PointerSystem::deliver(SceneObject& receiver, void (Component::*hook)()) {
  std::vector<Component*> nested;
  std::vector<Component*>& listed = delivering_ ? nested : listed_;
  const bool outer = !delivering_;
  delivering_ = true;
  listed.clear();
  for (const auto& component : receiver.components())
    if (component->isActiveAndEnabled())
      listed.push_back(component.get());
  for (Component* component : listed)
    if (component->isActiveAndEnabled() && !component->destroyed())
      (component->*hook)();
  // Only the outermost delivery resets the flag. If a nested one did, the next nested delivery
  // from the same hook would clear listed_ while the outer loop is still walking it.
  if (outer)
    delivering_ = false;
}

}  // namespace orbek
