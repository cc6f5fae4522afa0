#pragma once

#include <cstdint>
#include <string>

namespace orbek {

class Engine;
class Node;
class SceneObject;
class Sequence;
class Collider;
struct Collision;
struct ControllerHit;

using SequenceId = uint64_t;

// The hooks the engine walks every frame, step or pause. A component that leaves one of them
// as the no-op below is found out at its first call: from then on the engine walks past it,
// and past every later component of its class, for that hook.
enum class LoopHook : uint8_t { Frame, AfterFrame, PhysicsStep, Pause, Resume };
inline constexpr int kLoopHookCount = 5;

// A behaviour attached to a scene object. The engine calls the hooks below at these moments:
//  onCreate       once, when the object is first active (for a loaded scene, all creation
//                 hooks of the scene run before any start hook). Runs for a component that is
//                 disabled too, so registered instances exist even before they are enabled.
//  onEnable       each time the component becomes active and enabled (after onCreate).
//  onStart        once, before the component's first frame or physics step; for a component
//                 enabled later, before its first frame after that.
//  onFrame        each frame, in execution order, then onAfterFrame after all frame hooks and
//                 the frame's timed sequences.
//  onPhysicsStep  each fixed physics step (50 per second of game time by default), before the
//                 physics world moves; contact callbacks follow the move.
//  onDisable      each time it stops being active and enabled (also before onDestroy).
//  onDestroy      once, when destroyed (the object's destruction takes effect at the next
//                 flush point: after the current physics step or hook phase).
//  onTriggerEnter, onCollision, onControllerHit: physics callbacks after each step / move.
//  onPause, onResume: the application goes to the background and returns.
//  onPointerEnter, onPointerExit, onPointerClick: a pointer (the mouse, a touch, the head's
//                 gaze) came onto, left, or clicked the object, through a collider or a UI
//                 graphic on it or on a child; see PointerSystem (platform/ui). Delivered at
//                 the start of a frame, after input, to the active and enabled components of
//                 the nearest object at or above the hit with a component that
//                 handlesPointerEvents() (else to the hit object itself).
// Inactive objects, disabled and destroyed components get no hooks besides these rules.
// Timed sequences (startSequence) belong to the component but not to its enabled flag: a
// sequence runs on while its component is disabled, and stops when the component is
// destroyed or its object (or any parent) is deactivated; reactivating does not restart it.
class Component {
 public:
  Component() = default;
  virtual ~Component();
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  SceneObject& object() const { return *object_; }
  Node& node() const;
  Engine& engine() const;
  const std::string& name() const;

  bool enabled() const { return enabled_; }
  void setEnabled(bool enabled);
  bool isActiveAndEnabled() const;
  bool destroyed() const { return destroyed_; }
  bool started() const { return started_; }
  // Creation order of the component, the tie-break of the execution order.
  uint64_t creationSerial() const { return serial_; }

  // The class's name as scene files call it; set by the reflection registry.
  virtual const char* typeName() const { return "Component"; }
  // Components of a lower order run their hooks first; equal orders run in creation order.
  // A producer (the tracking pump) sets a lower order than its consumers.
  virtual int executionOrder() const { return 0; }

  virtual void onCreate() {}
  virtual void onStart() {}
  virtual void onFrame() { leavesHook(LoopHook::Frame); }
  virtual void onAfterFrame() { leavesHook(LoopHook::AfterFrame); }
  virtual void onPhysicsStep() { leavesHook(LoopHook::PhysicsStep); }
  virtual void onEnable() {}
  virtual void onDisable() {}
  virtual void onDestroy() {}
  virtual void onTriggerEnter(Collider& /*other*/) {}
  virtual void onCollision(const Collision& /*collision*/) {}
  virtual void onControllerHit(const ControllerHit& /*hit*/) {}
  virtual void onPause() { leavesHook(LoopHook::Pause); }
  virtual void onResume() { leavesHook(LoopHook::Resume); }
  virtual void onPointerEnter() {}
  virtual void onPointerExit() {}
  virtual void onPointerClick() {}
  // True for components that take pointer events for their object (a button, a check box):
  // a pointer over a child (a button's label) then counts as over this object.
  virtual bool handlesPointerEvents() const { return false; }

  // Starts a timed sequence owned by this component: it runs at once up to its first wait
  // and stops when the component is destroyed or its object deactivated (not when the
  // component is merely disabled). Refused (0, one error line) while the object is inactive.
  SequenceId startSequence(Sequence sequence);
  void stopSequence(SequenceId id);
  void stopAllSequences();
  // Whether startSequence would run a sequence now: created, not destroyed, object active.
  bool canRunSequences() const;
  // Whether the engine has found that this component leaves `hook` as the no-op.
  bool leftHook(LoopHook hook) const { return (leftHooks_ & hookBit(hook)) != 0; }
  static constexpr uint8_t hookBit(LoopHook hook) {
    return static_cast<uint8_t>(1u << static_cast<unsigned>(hook));
  }

 private:
  friend class Engine;
  friend class SceneObject;

  // The base hooks' body: tells the engine, which stops calling this hook of this class.
  void leavesHook(LoopHook hook);

  SceneObject* object_ = nullptr;
  bool enabled_ = true;
  bool created_ = false;
  bool started_ = false;
  bool destroyed_ = false;
  bool live_ = false;  // receiving enable-gated hooks (onEnable ran, onDisable not yet)
  bool pendingStart_ = false;
  uint64_t serial_ = 0;    // creation order, the tie-break of the execution order
  uint8_t leftHooks_ = 0;  // LoopHook bits this component's class leaves as the no-op
};

}  // namespace orbek
