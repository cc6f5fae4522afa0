/*
 * Looks objects up by path and keeps the list of roots, which holds plain pointers in the order
 * they were added.
 */
#include "platform/scene/Scene.h"

#include <algorithm>

#include "platform/scene/SceneObject.h"

namespace orbek {

SceneObject* Scene::find(const std::string& path) const {
  const size_t slash = path.find('/');
  const std::string rootName = path.substr(0, slash);
  for (SceneObject* root : roots_) {
    if (root->name() != rootName || root->destroyed())
      continue;
    if (slash == std::string::npos)
      return root;
    // A miss does not end the search: another root of the same name may hold the rest of the path.
    if (Node* n = root->node().find(std::string_view(path).substr(slash + 1)))
      return &n->object();
  }
  return nullptr;
}

void Scene::addRoot(SceneObject* object) {
  roots_.push_back(object);
}

void Scene::removeRoot(SceneObject* object) {
  roots_.erase(std::remove(roots_.begin(), roots_.end(), object), roots_.end());
}

}  // namespace orbek
