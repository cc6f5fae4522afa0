#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace orbek {

class SceneObject;

// A loaded scene: its name and its root objects (in creation order).
class Scene {
 public:
  explicit Scene(std::string name) : name_(std::move(name)) {}
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& name() const { return name_; }
  // True while the scene is being built by a load: its objects get no hooks yet.
  bool loading() const { return loading_; }
  const std::vector<SceneObject*>& roots() const { return roots_; }
  // A root object by name, or a descendant by path "Root/Child".
  SceneObject* find(const std::string& path) const;
  // Room for `more` roots than there are now, made ahead (at the load) for objects that become
  // roots in play, so that they are listed without the list growing then.
  void reserveRoots(size_t more) { roots_.reserve(roots_.size() + more); }

 private:
  friend class Engine;
  friend class SceneObject;
  friend class Node;
  void addRoot(SceneObject* object);
  void removeRoot(SceneObject* object);

  friend class SceneManager;
  std::string name_;
  std::vector<SceneObject*> roots_;
  bool loading_ = false;
};

}  // namespace orbek
