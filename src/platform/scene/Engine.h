#pragma once

#include <array>
#include <deque>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/EngineSystem.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/ScratchPool.h"
#include "platform/scene/SequenceScheduler.h"

namespace orbek {

struct EngineSettings {
  // Real length of one physics step at time scale 1 (50 steps per second).
  float fixedStepSeconds = 0.02f;
  // At most this many physics steps in one frame; the backlog beyond is dropped, so a long
  // frame cannot make the next one longer still.
  int maxPhysicsStepsPerFrame = 8;
  // A frame longer than this counts as this long (a debugger stop, a slow load).
  float maxFrameSeconds = 0.25f;
  // Frames an asynchronous scene load takes to reach 0.9.
  int asyncLoadFrames = 3;
};

// The engine: owns the scene objects, the loaded scenes, the timed sequences and the systems,
// and runs the loop. Each frame (advanceFrame):
//   1. time advances; systems read input (beginFrame)
//   2. delayed destructions that are due; pending start hooks
//   3. physics steps due (none, one or several): physics-step hooks, the world moves,
//      contact and trigger callbacks; destroyed objects are freed after each step
//   4. frame hooks, in execution order
//   5. timed sequences (frame, time and condition waits)
//   6. after-frame hooks
//   7. end-of-frame sequence waits
//   8. a requested scene load takes effect; asynchronous loads advance
//   9. systems render
// Objects destroyed during a phase stop getting hooks at once and are freed at the end of
// that phase (their disable and destroy hooks run then).
// Headless use: construct one, load or build a scene, call advanceFrame(dt) as a test needs.
class Engine {
 public:
  explicit Engine(EngineSettings settings = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The engine components talk to: the most recently constructed one still alive.
  static Engine* current();
  static Engine& get();

  const EngineSettings& settings() const { return settings_; }

  // ---- the loop
  void advanceFrame(float realDeltaSeconds);
  // Runs physics steps at once, outside a frame (tests).
  void runPhysicsSteps(int count);
  // The application goes to the background / comes back: pause and resume hooks.
  void pause();
  void resume();
  bool paused() const { return paused_; }
  bool inFrame() const { return inFrame_; }

  // ---- objects
  // A new empty object in the given scene (default: the active scene), awake at once unless
  // the scene is still loading.
  SceneObject& createObject(std::string name, Scene* scene = nullptr);
  // Marks the object and its children for destruction; takes effect at the next flush.
  void destroy(SceneObject& object);
  void destroy(Component& component);
  // The same after `seconds` of game time (the time scale applies; a stopped clock holds it
  // back); zero, a negative or a non-number delay destroys now. Taken up at the start of the
  // first frame whose game time reaches the deadline; an earlier destruction wins.
  void destroy(SceneObject& object, float seconds);
  void destroy(Component& component, float seconds);
  size_t delayedDestroyCount() const { return delayedDestroys_.size(); }
  // A pooled object handed out again counts as newly made: every component of its subtree
  // gets a new creation serial (keeping their order among themselves), so it runs after
  // everything made before it, and starts again (its start hook runs before its next hook).
  // Its components are not created again. Call it while the object is switched off, before
  // it is switched on again.
  void renew(SceneObject& root);
  // Frees what was destroyed (called by the loop; tests may call it outside a frame).
  void flushDestroyed();
  // Changes whenever a component is made, renewed or freed: a component pointer kept while
  // it stays the same still points at a live component.
  uint64_t componentListVersion() const { return componentListVersion_; }

  // While one is held outside a frame, changes wait as they do inside one: what is destroyed
  // is freed, and a scene loaded replaces the loaded one, when the outermost hold ends. Bound
  // actions run under one, so a click that loads a scene never runs on a freed list.
  class ChangesHeld {
   public:
    explicit ChangesHeld(Engine& engine);
    ~ChangesHeld();
    ChangesHeld(const ChangesHeld&) = delete;
    ChangesHeld& operator=(const ChangesHeld&) = delete;

   private:
    Engine& engine_;
    bool wasInFrame_;
  };

  // ---- scenes
  SceneManager& scenes() { return *scenes_; }
  Scene& activeScene();
  // The scene that keeps objects marked to survive loads.
  Scene& persistentScene() { return *persistent_; }

  // ---- finding
  // The first active object of that name in any loaded scene (roots and children).
  SceneObject* findObject(const std::string& name) const;
  std::vector<SceneObject*> findObjectsWithTag(const std::string& tag) const;
  // In execution order, as the components run.
  template <class T>
  T* findComponent() const {
    for (const Typed& each : componentsOfType<T>())
      if (isFindable(*each.component))
        return static_cast<T*>(each.asType);
    return nullptr;
  }
  template <class T>
  std::vector<T*> findComponents() const {
    std::vector<T*> found;
    for (const Typed& each : componentsOfType<T>())
      if (isFindable(*each.component))
        found.push_back(static_cast<T*>(each.asType));
    return found;
  }
  size_t objectCount() const { return objects_.size(); }
  // A live component of an active object in a loaded scene (not one still loading).
  static bool isFindable(const Component& c);

  // ---- systems
  template <class T>
  T& system() {
    auto found = systems_.find(std::type_index(typeid(T)));
    if (found != systems_.end())
      return static_cast<T&>(*found->second);
    auto made = std::make_unique<T>(*this);
    T& ref = *made;
    addSystem(std::type_index(typeid(T)), std::move(made));
    return ref;
  }
  template <class T>
  T* findSystem() const {
    auto found = systems_.find(std::type_index(typeid(T)));
    return found == systems_.end() ? nullptr : static_cast<T*>(found->second.get());
  }

  SequenceScheduler& sequences() { return sequences_; }

 private:
  friend class Component;
  friend class SceneObject;
  friend class SceneManager;

  void addSystem(std::type_index type, std::unique_ptr<EngineSystem> system);

  // A component of a type searched for, and the same component as that type.
  struct Typed {
    Component* component;
    void* asType;
  };
  // The components of one type, in execution order, as the component list was at `version`.
  struct TypedList {
    uint64_t version = 0;
    std::vector<Typed> members;
  };
  // Every component of type T, findable or not. A scene is searched every frame for the same
  // few types while its components come and go only as objects are made and freed, so each
  // type's members are sorted out once and kept until the component list changes.
  template <class T>
  const std::vector<Typed>& componentsOfType() const {
    TypedList& list = typed_[std::type_index(typeid(T))];
    if (list.version != componentListVersion_) {
      list.members.clear();
      for (Component* c : ordered_)
        if (T* t = dynamic_cast<T*>(c))
          list.members.push_back({c, t});
      list.version = componentListVersion_;
    }
    return list.members;
  }

  // Life cycle plumbing, called by SceneObject and Component.
  void componentAttached(Component& component);
  void awakenObjects(const std::vector<SceneObject*>& objects);
  void awakenBatch(const std::vector<SceneObject*>& objects);
  void activationChanged(SceneObject& root, bool nowActive);
  void enableChanged(Component& component);
  void goLive(Component& component);
  enum class SequencesOnDormant { Stop, KeepRunning };
  void goDormant(Component& component, SequencesOnDormant sequences);
  void runPendingStarts();
  void runDueDestroys();
  void dropDelayedDestroysOfFreed();
  void physicsStep();
  void flushPasses();
  void collectSubtree(SceneObject& root, std::vector<SceneObject*>& out) const;
  void freeObject(SceneObject& object);

  template <class Hook>
  void runHook(LoopHook which, Hook hook);
  void growHookSnapshots();
  // A component's class leaves `hook` as the base's no-op: it and its kind leave the walk.
  void hookLeft(Component& component, LoopHook hook);
  // The components a hook phase walks: ordered_ less those that leave the hook.
  const std::vector<Component*>& hookMembers(LoopHook hook);

  EngineSettings settings_;
  Engine* previous_ = nullptr;
  std::vector<std::unique_ptr<SceneObject>> objects_;
  std::vector<Component*> ordered_;    // live-or-created components by (order, serial)
  uint64_t componentListVersion_ = 1;  // counts the changes of ordered_
  mutable std::unordered_map<std::type_index, TypedList> typed_;
  std::deque<std::vector<Component*>> scratch_;  // snapshots hook phases walk, by depth
  // Per loop hook, the components that take it, as ordered_ and what was learnt of the classes
  // were at `version`.
  struct HookList {
    uint64_t version = 0;
    std::vector<Component*> members;
  };
  std::array<HookList, kLoopHookCount> hookLists_;
  std::unordered_map<std::type_index, uint8_t> hooksLeftByClass_;  // LoopHook bits
  uint64_t hookListVersion_ = 1;  // counts changes of ordered_ and of what classes leave
  // Lists of activation changes, reused (objects of a run are switched on and off, never made).
  ScratchPool<SceneObject*> objectScratch_;
  ScratchPool<Component*> componentScratch_;
  size_t hookDepth_ = 0;
  std::vector<Component*> pendingStarts_;
  std::vector<SceneObject*> destroyQueue_;
  std::vector<Component*> componentDestroyQueue_;
  struct DelayedDestroy {
    double due;            // game time
    SceneObject* object;   // the object, or the holder of `component`
    Component* component;  // nullptr: the whole object
  };
  std::vector<DelayedDestroy> delayedDestroys_;
  std::unordered_map<std::type_index, std::unique_ptr<EngineSystem>> systems_;
  std::vector<EngineSystem*> systemOrder_;
  std::unique_ptr<Scene> persistent_;
  std::unique_ptr<SceneManager> scenes_;
  SequenceScheduler sequences_;
  uint64_t nextSerial_ = 1;
  double physicsBacklog_ = 0.0;
  bool paused_ = false;
  bool inFrame_ = false;
  bool flushing_ = false;
};

}  // namespace orbek
