#include "platform/scene/Engine.h"

#include <algorithm>
#include <cassert>

#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace orbek {
namespace {

Engine* currentEngine = nullptr;

// Slack on a delayed destruction's deadline: game time sums float frame lengths, so 10 frames
// of 0.1 s come to a hair under 1 s.
constexpr double kDeadlineSlackSeconds = 1e-6;

// A total order (creation serials are unique), so a plain sort gives the stable order without
// the temporary buffer a stable sort allocates.
bool runsBefore(const Component* a, const Component* b) {
  const int oa = a->executionOrder();
  const int ob = b->executionOrder();
  return oa != ob ? oa < ob : a->creationSerial() < b->creationSerial();
}

}  // namespace

Engine::Engine(EngineSettings settings)
    : settings_(settings),
      previous_(currentEngine),
      persistent_(std::make_unique<Scene>("DontDestroyOnLoad")),
      scenes_(std::make_unique<SceneManager>(*this)) {
  currentEngine = this;
  Time::setFixedDeltaTime(settings_.fixedStepSeconds);
}

Engine::~Engine() {
  // Everything is destroyed with its hooks, as when the application quits; systems go last
  // because components leave them in their disable hooks.
  inFrame_ = true;
  sequences_.stopAll();
  delayedDestroys_.clear();
  for (auto& object : objects_)
    if (!object->node().parent())
      destroy(*object);
  inFrame_ = false;
  flushDestroyed();
  systemOrder_.clear();
  systems_.clear();
  if (currentEngine == this)
    currentEngine = previous_;
}

Engine* Engine::current() {
  return currentEngine;
}

Engine& Engine::get() {
  assert(currentEngine && "no engine is running");
  return *currentEngine;
}

Scene& Engine::activeScene() {
  return scenes_->activeScene();
}

void Engine::addSystem(std::type_index type, std::unique_ptr<EngineSystem> system) {
  EngineSystem* raw = system.get();
  systems_.emplace(type, std::move(system));
  systemOrder_.push_back(raw);
  std::stable_sort(systemOrder_.begin(), systemOrder_.end(), [](EngineSystem* a, EngineSystem* b) {
    return a->systemOrder() < b->systemOrder();
  });
}

// ---- the loop --------------------------------------------------------------------------------

// Walks a snapshot of the components that take the hook, so hooks may add or destroy
// components. A hook phase may start inside another (a pause raised from a frame hook): each
// depth keeps its own reused snapshot buffer, so steady frames allocate nothing.
template <class Hook>
void Engine::runHook(LoopHook which, Hook hook) {
  if (scratch_.size() <= hookDepth_)
    scratch_.resize(hookDepth_ + 1);
  std::vector<Component*>& snapshot = scratch_[hookDepth_];
  const std::vector<Component*>& members = hookMembers(which);
  snapshot.assign(members.begin(), members.end());
  ++hookDepth_;
  for (Component* c : snapshot)
    if (c->live_ && c->started_ && !c->destroyed_ && !c->object_->destroyed_)
      hook(*c);
  --hookDepth_;
}

// Most of a scene's components take no frame or step hook of their own (colliders, meshes,
// markers): walking only those that do saves the calls and the snapshot copies.
const std::vector<Component*>& Engine::hookMembers(LoopHook hook) {
  const uint64_t version = componentListVersion_ + hookListVersion_;
  HookList& list = hookLists_[static_cast<std::size_t>(hook)];
  if (list.version == version)
    return list.members;
  list.members.clear();
  for (Component* c : ordered_)
    if (!c->leftHook(hook))
      list.members.push_back(c);
  list.version = version;
  return list.members;
}

void Engine::hookLeft(Component& component, LoopHook hook) {
  const uint8_t bit = Component::hookBit(hook);
  component.leftHooks_ |= bit;
  uint8_t& byClass = hooksLeftByClass_[std::type_index(typeid(component))];
  if ((byClass & bit) == 0) {
    byClass |= bit;
    // Components of the class made before this one learn it at the next list build.
    for (Component* c : ordered_)
      if (typeid(*c) == typeid(component))
        c->leftHooks_ |= bit;
  }
  ++hookListVersion_;
}

// Components are added while a scene loads or an object is made, not while it is played: the
// snapshots grow then, so that the first hook phase after a load does not. Snapshots being
// walked by a running hook phase are left alone.
void Engine::growHookSnapshots() {
  if (scratch_.size() <= hookDepth_)
    scratch_.resize(hookDepth_ + 1);
  for (std::size_t depth = hookDepth_; depth < scratch_.size(); ++depth)
    if (scratch_[depth].capacity() < ordered_.size())
      scratch_[depth].reserve(ordered_.capacity());
  for (HookList& list : hookLists_)
    if (list.members.capacity() < ordered_.size())
      list.members.reserve(ordered_.capacity());
  // Room for every component to wait for its start: the first time objects made at the load
  // are switched on in play, their starts are queued without the queue growing.
  if (pendingStarts_.capacity() < ordered_.size())
    pendingStarts_.reserve(ordered_.capacity());
}

void Engine::advanceFrame(float realDeltaSeconds) {
  const float dt = std::clamp(realDeltaSeconds, 0.0f, settings_.maxFrameSeconds);
  Time::beginFrame(dt);
  inFrame_ = true;
  for (EngineSystem* s : systemOrder_)
    s->beginFrame();
  runDueDestroys();
  runPendingStarts();

  physicsBacklog_ += Time::deltaTime();
  const double step = settings_.fixedStepSeconds;
  int steps = 0;
  while (physicsBacklog_ + 1e-9 >= step && steps < settings_.maxPhysicsStepsPerFrame) {
    physicsStep();
    physicsBacklog_ -= step;
    ++steps;
  }
  if (steps == settings_.maxPhysicsStepsPerFrame && physicsBacklog_ >= step)
    physicsBacklog_ = 0.0;  // drop what could not be caught up with

  runHook(LoopHook::Frame, [](Component& c) { c.onFrame(); });
  flushDestroyed();
  sequences_.runFramePhase();
  flushDestroyed();
  runHook(LoopHook::AfterFrame, [](Component& c) { c.onAfterFrame(); });
  flushDestroyed();
  sequences_.runEndOfFramePhase();
  flushDestroyed();
  inFrame_ = false;
  scenes_->update();
  inFrame_ = true;
  for (EngineSystem* s : systemOrder_)
    s->render();
  inFrame_ = false;
  flushDestroyed();
}

void Engine::physicsStep() {
  Time::countPhysicsStep();
  runPendingStarts();
  runHook(LoopHook::PhysicsStep, [](Component& c) { c.onPhysicsStep(); });
  for (EngineSystem* s : systemOrder_)
    s->physicsStep(settings_.fixedStepSeconds);
  flushDestroyed();
}

Engine::ChangesHeld::ChangesHeld(Engine& engine) : engine_(engine), wasInFrame_(engine.inFrame_) {
  engine_.inFrame_ = true;
}

// The load waiting for the end of the hold comes first: the old scene goes with its hooks and
// then everything destroyed meanwhile is freed in one flush.
Engine::ChangesHeld::~ChangesHeld() {
  engine_.inFrame_ = wasInFrame_;
  if (wasInFrame_)
    return;
  engine_.scenes_->activateRequested();
  engine_.flushDestroyed();
}

void Engine::runPhysicsSteps(int count) {
  const bool wasInFrame = inFrame_;
  inFrame_ = true;
  for (int i = 0; i < count; ++i)
    physicsStep();
  inFrame_ = wasInFrame;
  if (!inFrame_)
    flushDestroyed();
}

void Engine::pause() {
  if (paused_)
    return;
  paused_ = true;
  runHook(LoopHook::Pause, [](Component& c) { c.onPause(); });
}

void Engine::resume() {
  if (!paused_)
    return;
  paused_ = false;
  runHook(LoopHook::Resume, [](Component& c) { c.onResume(); });
}

// ---- objects and life cycle -------------------------------------------------------------------

SceneObject& Engine::createObject(std::string name, Scene* scene) {
  Scene& target = scene ? *scene : activeScene();
  auto made = std::make_unique<SceneObject>(*this, target, std::move(name));
  SceneObject& ref = *made;
  ref.awakened_ = !target.loading();
  objects_.push_back(std::move(made));
  return ref;
}

void Engine::componentAttached(Component& c) {
  c.serial_ = nextSerial_++;
  if (auto known = hooksLeftByClass_.find(std::type_index(typeid(c)));
      known != hooksLeftByClass_.end())
    c.leftHooks_ = known->second;
  ordered_.insert(std::upper_bound(ordered_.begin(), ordered_.end(), &c, runsBefore), &c);
  ++componentListVersion_;
  growHookSnapshots();
  SceneObject& object = c.object();
  if (!object.awakened_ || !object.activeInHierarchy_ || object.destroyed_)
    return;
  c.created_ = true;
  c.onCreate();
  if (c.enabled_ && !c.destroyed_ && !c.live_ && object.activeInHierarchy_)
    goLive(c);
}

void Engine::collectSubtree(SceneObject& root, std::vector<SceneObject*>& out) const {
  out.push_back(&root);
  for (Node* child : root.node().children())
    collectSubtree(child->object(), out);
}

// Creation hooks of all the objects first, in execution order, then their enable hooks: a
// component may reach any other of the same load from its enable hook.
// Destruction asked for by a creation or enable hook waits until every hook of the batch has
// run (the batch walks the components it collected), also outside a frame.
void Engine::awakenObjects(const std::vector<SceneObject*>& objects) {
  const bool wasInFrame = inFrame_;
  inFrame_ = true;
  awakenBatch(objects);
  inFrame_ = wasInFrame;
  if (!inFrame_)
    flushDestroyed();
}

void Engine::awakenBatch(const std::vector<SceneObject*>& objects) {
  ScratchPool<Component*>::Lease lease(componentScratch_);
  std::vector<Component*>& toCreate = *lease;
  for (SceneObject* object : objects) {
    object->awakened_ = true;
    if (!object->activeInHierarchy_ || object->destroyed_)
      continue;
    for (auto& c : object->components_)
      toCreate.push_back(c.get());
  }
  std::sort(toCreate.begin(), toCreate.end(), runsBefore);
  for (Component* c : toCreate) {
    if (c->created_ || c->destroyed_ || c->object_->destroyed_)
      continue;
    c->created_ = true;
    c->onCreate();
  }
  for (Component* c : toCreate)
    if (c->enabled_ && !c->live_ && !c->destroyed_ && c->object_->activeInHierarchy_ &&
        !c->object_->destroyed_)
      goLive(*c);
}

void Engine::activationChanged(SceneObject& root, bool nowActive) {
  if (!root.awakened_ || root.destroyed_)
    return;
  ScratchPool<SceneObject*>::Lease subtreeLease(objectScratch_);
  std::vector<SceneObject*>& subtree = *subtreeLease;
  collectSubtree(root, subtree);
  if (nowActive) {
    awakenObjects(subtree);
    return;
  }
  ScratchPool<Component*>::Lease liveLease(componentScratch_);
  std::vector<Component*>& live = *liveLease;
  for (SceneObject* object : subtree) {
    if (object->activeInHierarchy_)
      continue;
    for (auto& c : object->components_) {
      if (c->live_)
        live.push_back(c.get());
      else
        sequences_.stopAllOf(*c);  // a disabled component's sequences end with its object too
    }
  }
  std::sort(live.begin(), live.end(), runsBefore);
  for (Component* c : live)
    if (c->live_)
      goDormant(*c, SequencesOnDormant::Stop);
}

void Engine::enableChanged(Component& c) {
  SceneObject& object = c.object();
  if (!object.awakened_ || !object.activeInHierarchy_ || object.destroyed_ || c.destroyed_)
    return;
  if (c.enabled_ && !c.live_) {
    if (!c.created_) {
      c.created_ = true;
      c.onCreate();
    }
    if (c.enabled_ && !c.live_)
      goLive(c);
  } else if (!c.enabled_ && c.live_) {
    goDormant(c, SequencesOnDormant::KeepRunning);
  }
}

void Engine::goLive(Component& c) {
  c.live_ = true;
  c.onEnable();
  if (!c.started_ && !c.pendingStart_) {
    c.pendingStart_ = true;
    pendingStarts_.push_back(&c);
  }
}

// Disabling a component leaves its timed sequences running (a fade started by a component that
// then switches itself off still finishes); losing the object's activity or the component ends
// them.
void Engine::goDormant(Component& c, SequencesOnDormant sequences) {
  c.live_ = false;
  if (sequences == SequencesOnDormant::Stop)
    sequences_.stopAllOf(c);
  c.onDisable();
}

// The batch is a leased list the queue is copied into: both keep their grown buffers, so a
// start hook that switches objects on queues their starts without the queue growing again, and
// switching pooled objects on allocates nothing. (Trading the buffers would leave the queue
// with the lease's, which may be far smaller than the scene.)
void Engine::runPendingStarts() {
  while (!pendingStarts_.empty()) {
    ScratchPool<Component*>::Lease lease(componentScratch_);
    std::vector<Component*>& batch = *lease;
    batch.assign(pendingStarts_.begin(), pendingStarts_.end());
    pendingStarts_.clear();
    std::sort(batch.begin(), batch.end(), runsBefore);
    for (Component* c : batch) {
      c->pendingStart_ = false;
      if (c->destroyed_ || c->object_->destroyed_ || c->started_)
        continue;
      if (!c->live_)
        continue;  // queued again when it goes live
      c->started_ = true;
      c->onStart();
    }
  }
}

void Engine::renew(SceneObject& root) {
  ScratchPool<SceneObject*>::Lease subtreeLease(objectScratch_);
  std::vector<SceneObject*>& subtree = *subtreeLease;
  collectSubtree(root, subtree);
  ScratchPool<Component*>::Lease componentsLease(componentScratch_);
  std::vector<Component*>& renewed = *componentsLease;
  for (SceneObject* object : subtree)
    for (auto& c : object->components_)
      if (!c->destroyed_)
        renewed.push_back(c.get());
  if (renewed.empty())
    return;
  std::sort(renewed.begin(), renewed.end(), runsBefore);
  std::erase_if(ordered_, [&renewed](Component* c) {
    return std::binary_search(renewed.begin(), renewed.end(), c, runsBefore);
  });
  for (Component* c : renewed) {
    c->serial_ = nextSerial_++;
    ordered_.insert(std::upper_bound(ordered_.begin(), ordered_.end(), c, runsBefore), c);
    c->started_ = false;
    if (c->live_ && !c->pendingStart_) {
      c->pendingStart_ = true;
      pendingStarts_.push_back(c);
    }
  }
  ++componentListVersion_;
}

void Engine::destroy(SceneObject& object) {
  if (object.destroyed_)
    return;
  std::vector<SceneObject*> subtree;
  collectSubtree(object, subtree);
  for (SceneObject* o : subtree)
    o->destroyed_ = true;
  destroyQueue_.push_back(&object);
  if (!inFrame_)
    flushDestroyed();  // (inside a running flush: taken up by its next pass)
}

void Engine::destroy(Component& component) {
  if (component.destroyed_ || component.object().destroyed_)
    return;
  component.destroyed_ = true;
  componentDestroyQueue_.push_back(&component);
  if (!inFrame_)
    flushDestroyed();
}

void Engine::destroy(SceneObject& object, float seconds) {
  if (!(seconds > 0.0f)) {
    destroy(object);
    return;
  }
  if (!object.destroyed_)
    delayedDestroys_.push_back({Time::time() + seconds, &object, nullptr});
}

void Engine::destroy(Component& component, float seconds) {
  if (!(seconds > 0.0f)) {
    destroy(component);
    return;
  }
  if (!component.destroyed_ && !component.object().destroyed_)
    delayedDestroys_.push_back({Time::time() + seconds, &component.object(), &component});
}

// Due entries are taken out before any destroy runs: destroy hooks may ask for more delays.
void Engine::runDueDestroys() {
  if (delayedDestroys_.empty())
    return;
  const double now = Time::time() + kDeadlineSlackSeconds;
  std::vector<DelayedDestroy> due;
  std::erase_if(delayedDestroys_, [&](const DelayedDestroy& d) {
    if (d.due > now)
      return false;
    due.push_back(d);
    return true;
  });
  for (const DelayedDestroy& d : due) {
    if (d.component)
      destroy(*d.component);
    else
      destroy(*d.object);
  }
  flushDestroyed();
}

// Called while the dying objects and components are still in memory.
void Engine::dropDelayedDestroysOfFreed() {
  std::erase_if(delayedDestroys_, [](const DelayedDestroy& d) {
    return d.object->freeing_ || (d.component && d.component->destroyed_);
  });
}

// Runs the disable and destroy hooks of what was destroyed, then frees it. Hooks may destroy
// more; that is freed in the same flush, by a later pass: a pass frees only what it ran the
// hooks of, and a flush asked for from inside one (a destroy hook destroying more, outside a
// frame) leaves the work to the running one.
void Engine::flushDestroyed() {
  if (flushing_)
    return;
  flushing_ = true;
  flushPasses();
  flushing_ = false;
  if (scenes_)
    scenes_->releaseDiscarded();
}

void Engine::flushPasses() {
  while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
    std::vector<SceneObject*> roots;
    roots.swap(destroyQueue_);
    std::vector<Component*> lone;
    lone.swap(componentDestroyQueue_);

    std::vector<Component*> dying = lone;
    std::vector<SceneObject*> collected;
    for (SceneObject* root : roots)
      collectSubtree(*root, collected);
    // A child destroyed before its parent in the same flush shows up twice.
    std::vector<SceneObject*> dyingObjects;
    for (SceneObject* o : collected)
      if (!o->freeing_) {
        o->freeing_ = true;
        dyingObjects.push_back(o);
      }
    for (SceneObject* o : dyingObjects)
      for (auto& c : o->components_)
        dying.push_back(c.get());
    std::sort(dying.begin(), dying.end(), runsBefore);

    for (Component* c : dying)
      if (c->live_)
        goDormant(*c, SequencesOnDormant::Stop);
    for (Component* c : dying) {
      sequences_.stopAllOf(*c);
      c->destroyed_ = true;
      if (c->created_) {
        c->created_ = false;  // the destroy hook runs once
        c->onDestroy();
      }
    }

    for (SceneObject* o : dyingObjects)
      for (EngineSystem* s : systemOrder_)
        s->objectFreed(*o);

    dropDelayedDestroysOfFreed();
    if (std::erase_if(ordered_, [](Component* c) { return c->destroyed_; }) != 0)
      ++componentListVersion_;
    std::erase_if(pendingStarts_, [](Component* c) { return c->destroyed_; });
    for (Component* c : lone) {
      auto& list = c->object_->components_;
      std::erase_if(list, [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
    }
    for (SceneObject* root : roots) {
      if (root->node().parent()) {
        root->node().detachFromParent();
      } else {
        root->scene().removeRoot(root);
      }
    }
    for (SceneObject* o : dyingObjects)
      o->released_ = true;
    std::erase_if(objects_, [](const std::unique_ptr<SceneObject>& o) { return o->released_; });
  }
}

// ---- finding ----------------------------------------------------------------------------------

bool Engine::isFindable(const Component& c) {
  return !c.destroyed() && c.object().activeInHierarchy() && !c.object().scene().loading();
}

SceneObject* Engine::findObject(const std::string& name) const {
  for (auto& o : objects_)
    if (o->name() == name && o->activeInHierarchy_ && !o->destroyed_ && !o->scene().loading())
      return o.get();
  return nullptr;
}

std::vector<SceneObject*> Engine::findObjectsWithTag(const std::string& tag) const {
  std::vector<SceneObject*> found;
  for (auto& o : objects_)
    if (o->tag() == tag && o->activeInHierarchy_ && !o->destroyed_ && !o->scene().loading())
      found.push_back(o.get());
  return found;
}

}  // namespace orbek
