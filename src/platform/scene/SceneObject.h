#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Node.h"

namespace orbek {

class Engine;
class Scene;

// An object of a scene: a name, a tag, an active flag, a node and components.
// Objects are owned by the engine; create them with Engine::createObject (or by loading a
// scene or instantiating a template) and remove them with Engine::destroy.
class SceneObject {
 public:
  SceneObject(Engine& engine, Scene& scene, std::string name);
  ~SceneObject();
  SceneObject(const SceneObject&) = delete;
  SceneObject& operator=(const SceneObject&) = delete;

  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void setTag(std::string tag) { tag_ = std::move(tag); }
  bool compareTag(const std::string& tag) const { return tag_ == tag; }
  // Which of the 32 physics layers the object's colliders are on (ray casts and the capsule
  // meet only the layers in their mask); values outside 0..31 are clamped.
  static constexpr int kLayerCount = 32;
  int layer() const { return layer_; }
  void setLayer(int layer) {
    layer_ = layer < 0 ? 0 : layer >= kLayerCount ? kLayerCount - 1 : layer;
    ++layerChanges_;
  }
  uint32_t layerBit() const { return uint32_t{1} << layer_; }
  // Counts the layer settings of all objects in the process, so that a system keeping what lies
  // on which layer (the physics world: what a ray may leave for later) can tell in one
  // comparison whether any object's layer was set since it last looked. Only ever grows.
  static uint64_t layerChanges() { return layerChanges_; }

  Node& node() { return node_; }
  const Node& node() const { return node_; }
  Engine& engine() const { return engine_; }
  Scene& scene() const { return *scene_; }

  // Own flag, and whether this object and all its parents are active (only then it gets hooks).
  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  // Switching on runs the creation hook of components not yet created, then enable hooks;
  // switching off runs disable hooks; both for the whole subtree that changes state.
  void setActive(bool active);
  bool destroyed() const { return destroyed_; }

  // Keeps this root object (and its children) alive across scene loads.
  void markSurviveLoads();

  template <class T, class... Args>
  T* addComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto made = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = made.get();
    attach(std::move(made));
    return raw;
  }
  // Adds an already made component (the scene loader makes them by type name).
  Component* attach(std::unique_ptr<Component> component);

  template <class T>
  T* getComponent() const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed())
        return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> getComponents() const {
    std::vector<T*> found;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed())
        found.push_back(t);
    return found;
  }
  // Searches this object, then its children depth first (inactive ones only when asked).
  template <class T>
  T* getComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_)
      return nullptr;
    if (auto* own = getComponent<T>())
      return own;
    for (Node* child : node_.children())
      if (auto* t = child->object().getComponentInChildren<T>(includeInactive))
        return t;
    return nullptr;
  }
  // Every such component of this object, then of its children depth first (inactive objects
  // only when asked).
  template <class T>
  std::vector<T*> getComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> found;
    collectInChildren(found, includeInactive);
    return found;
  }
  template <class T>
  T* getComponentInParent() const {
    for (const Node* n = &node_; n; n = n->parent())
      if (auto* t = n->object().getComponent<T>())
        return t;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // Path from the scene root: "Root/Child/Leaf".
  std::string path() const;

 private:
  friend class Engine;
  friend class Node;
  friend class Scene;
  template <class T>
  void collectInChildren(std::vector<T*>& found, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_)
      return;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed())
        found.push_back(t);
    for (Node* child : node_.children())
      child->object().collectInChildren(found, includeInactive);
  }
  // Node tells us after a re-parent: roots list, scene and active state follow.
  void parentChanged(bool wasRoot);
  void moveToScene(Scene& scene);
  // Recomputes activeInHierarchy down the subtree; collects the objects that changed.
  void refreshActiveInHierarchy(std::vector<SceneObject*>& changed);
  bool parentActive() const;

  Engine& engine_;
  Scene* scene_;
  std::string name_;
  std::string tag_ = "Untagged";
  static inline uint64_t layerChanges_ = 0;
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool destroyed_ = false;
  bool freeing_ = false;   // collected by a flush of destroyed objects
  bool released_ = false;  // its hooks have run: freed at the end of that flush pass
  bool awakened_ = false;  // hooks may run (false while a scene is still being loaded)
  Node node_;
  std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace orbek
