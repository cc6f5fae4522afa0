#include "platform/scene/Templates.h"

#include <map>
#include <optional>
#include <set>

#include "platform/scene/ContentDirectory.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneBuilder.h"
#include "platform/scene/SceneFile.h"

namespace orbek {
namespace {

struct Registry {
  std::map<std::string, std::shared_ptr<const SceneFile>> given;  // by name
  std::map<std::string, std::shared_ptr<const SceneFile>> read;   // by file path
  std::set<std::string> checked;                                  // by identity (below)
  std::set<std::string> checking;
};

Registry& registry() {
  static Registry all;
  return all;
}

// What a check result belongs to: a given template, or the file a name resolves to now (the
// content folder may change between checks).
std::string identity(const std::string& name) {
  if (registry().given.count(name))
    return "given:" + name;
  return ContentDirectory::templateFile(name).string();
}

}  // namespace

void Templates::resetClassState() {
  clear();
}

void Templates::add(const std::string& name, std::shared_ptr<const SceneFile> file) {
  Registry& r = registry();
  r.given[name] = std::move(file);
  r.checked.erase("given:" + name);
}

std::shared_ptr<const SceneFile> Templates::file(const std::string& name) {
  Registry& r = registry();
  if (auto given = r.given.find(name); given != r.given.end())
    return given->second;
  if (!ContentDirectory::isPlainName(name))
    return nullptr;
  const std::filesystem::path path = ContentDirectory::templateFile(name);
  if (auto known = r.read.find(path.string()); known != r.read.end())
    return known->second;
  std::error_code error;
  if (!std::filesystem::exists(path, error))
    return nullptr;
  auto parsed = SceneFile::read(path);  // a folder or an oversized file is refused, not unknown
  r.read.emplace(path.string(), parsed);
  return parsed;
}

void Templates::check(Engine& engine, const std::string& name) {
  Registry& r = registry();
  const std::string id = identity(name);
  // A template that names itself through a template field is being checked already: the
  // outer check decides.
  if (r.checked.count(id) || r.checking.count(id))
    return;
  r.checking.insert(id);
  try {
    SceneBuilder trial(engine, engine.persistentScene());
    trial.addTemplateCopy(name, nullptr, "in template '" + name + "'");
    trial.resolve();
    // The trial copy is discarded with the builder, without a hook.
  } catch (...) {
    r.checking.erase(id);
    throw;
  }
  r.checking.erase(id);
  r.checked.insert(id);
}

namespace {

struct Placement {
  glm::vec3 position;
  glm::quat rotation;
};

// Builds the copy held without hooks, places it, then lets its hooks run.
SceneObject& buildCopy(Engine& engine, const std::string& name, Node* parent,
                       const std::optional<Placement>& placement) {
  Scene& scene = parent ? parent->object().scene() : engine.activeScene();
  SceneBuilder builder(engine, scene);
  SceneObject& copy =
      builder.addTemplateCopy(name, parent, "in template '" + name + "' instantiated in play");
  builder.resolve();
  if (placement) {
    copy.node().setPosition(placement->position);
    copy.node().setRotation(placement->rotation);
  }
  builder.commit();
  return copy;
}

}  // namespace

SceneObject& Templates::instantiate(Engine& engine, const std::string& name, Node* parent) {
  return buildCopy(engine, name, parent, std::nullopt);
}

SceneObject& Templates::instantiate(Engine& engine, const std::string& name,
                                    const glm::vec3& position, const glm::quat& rotation,
                                    Node* parent) {
  return buildCopy(engine, name, parent, Placement{position, rotation});
}

void Templates::clear() {
  Registry& r = registry();
  r.given.clear();
  r.read.clear();
  r.checked.clear();
  r.checking.clear();
}

}  // namespace orbek
