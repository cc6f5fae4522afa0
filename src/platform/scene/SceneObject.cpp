/*
 * Keeps an object's scene membership and effective active state in step with its place in the node
 * tree. setActive() and parentChanged() both recompute the flags down the subtree and tell the
 * engine only if some object's state changed; parentChanged() first settles the root list and the
 * scene pointer.
 */
#include "platform/scene/SceneObject.h"

#include "platform/core/Log.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"

namespace orbek {

SceneObject::SceneObject(Engine& engine, Scene& scene, std::string name)
    : engine_(engine), scene_(&scene), name_(std::move(name)), node_(*this) {
  scene_->addRoot(this);
}

SceneObject::~SceneObject() = default;

bool SceneObject::parentActive() const {
  const Node* parent = node_.parent();
  return parent == nullptr || parent->object().activeInHierarchy_;
}

// A child reads its parent's stored flag, so this object's flag is updated before the recursion.
// Under an inactive parent, switching an object's own flag leaves the result false and adds
// nothing to the list.
void SceneObject::refreshActiveInHierarchy(std::vector<SceneObject*>& changed) {
  const bool now = activeSelf_ && parentActive();
  if (now != activeInHierarchy_) {
    activeInHierarchy_ = now;
    changed.push_back(this);
  }
  for (Node* child : node_.children())
    child->object().refreshActiveInHierarchy(changed);
}

void SceneObject::setActive(bool active) {
  if (activeSelf_ == active)
    return;
  activeSelf_ = active;
  ScratchPool<SceneObject*>::Lease lease(engine_.objectScratch_);
  std::vector<SceneObject*>& changed = *lease;
  refreshActiveInHierarchy(changed);
  if (!changed.empty())
    engine_.activationChanged(*this, activeInHierarchy_);
}

void SceneObject::moveToScene(Scene& scene) {
  scene_ = &scene;
  for (Node* child : node_.children())
    child->object().moveToScene(scene);
}

void SceneObject::parentChanged(bool wasRoot) {
  Node* parent = node_.parent();
  // scene_ still names the old scene here; after the move below, this would search the wrong root
  // list.
  if (parent && wasRoot)
    scene_->removeRoot(this);
  if (!parent && !wasRoot)
    scene_->addRoot(this);
  if (parent && &parent->object().scene() != scene_)
    moveToScene(parent->object().scene());
  ScratchPool<SceneObject*>::Lease lease(engine_.objectScratch_);
  std::vector<SceneObject*>& changed = *lease;
  refreshActiveInHierarchy(changed);
  if (!changed.empty())
    engine_.activationChanged(*this, activeInHierarchy_);
}

void SceneObject::markSurviveLoads() {
  // Only whole root objects survive; asked of a child, the child's root survives with it.
  SceneObject& root = node_.root().object();
  Scene& keep = engine_.persistentScene();
  if (root.scene_ == &keep)
    return;
  // Must precede moveToScene(), which overwrites the scene_ used to find the old list.
  root.scene_->removeRoot(&root);
  root.moveToScene(keep);
  keep.addRoot(&root);
}

Component* SceneObject::attach(std::unique_ptr<Component> component) {
  Component* raw = component.get();
  raw->object_ = this;
  components_.push_back(std::move(component));
  engine_.componentAttached(*raw);
  return raw;
}

std::string SceneObject::path() const {
  std::string result = name_;
  // Grows from the front: "Leaf", then "Child/Leaf", then "Root/Child/Leaf".
  for (const Node* n = node_.parent(); n; n = n->parent())
    result = n->object().name() + "/" + result;
  return result;
}

}  // namespace orbek
