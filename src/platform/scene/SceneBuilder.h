#pragma once

#include <cstddef>
#include <deque>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include <nlohmann/json.hpp>

namespace orbek {

class Component;
class Engine;
class Node;
class Scene;
class SceneFile;
class SceneObject;
class TypeInfo;

// Builds objects from scene data (docs/scene-format.md) in three passes, so that no
// component sees a half-set scene:
//   1. objects, components and template copies are made, with their names, tags,
//      placements and active flags; the top objects are held inactive, so nothing gets a hook
//      even in a live scene;
//   2. component fields are set (a template's own values, then the overrides of each
//      enclosing instance), references resolved by path against the objects just built;
//   3. required references are checked.
// Then commit() gives the top objects their own active flags (in a live scene the hooks run
// now). Without a commit, the builder destroys what it made, without a single hook. Every
// refusal is a SceneLoadError naming the file and the object, component and field.
class SceneBuilder {
 public:
  SceneBuilder(Engine& engine, Scene& scene);
  ~SceneBuilder();
  SceneBuilder(const SceneBuilder&) = delete;
  SceneBuilder& operator=(const SceneBuilder&) = delete;

  // Pass 1 for a scene document {"objects": [...]}: its objects become roots of the scene.
  void addScene(std::shared_ptr<const SceneFile> file);
  // Pass 1 for one copy of a template, named "<name>(Clone)", under `parent` (nullptr: a
  // root of the scene). `via` tells in messages where the copy is made.
  SceneObject& addTemplateCopy(const std::string& name, Node* parent, const std::string& via);
  // Passes 2 and 3.
  void resolve();
  void commit();

  // Objects nested deeper than this (children and template copies alike) are refused, and so
  // is a build of more objects than kMaxObjects (templates copied inside templates grow
  // fast).
  static constexpr int kMaxDepth = 64;
  static constexpr size_t kMaxObjects = 20000;

 private:
  struct Context;
  struct FieldJob;
  struct BuiltComponent;
  struct Held;
  class Resolver;

  SceneObject& buildEntry(const nlohmann::json& entry, Node* parent, Context& ctx, int depth,
                          const std::string& display);
  SceneObject& buildPlain(const nlohmann::json& entry, Node* parent, Context& ctx, int depth,
                          const std::string* forcedName, const std::string& display);
  SceneObject& buildInstance(const nlohmann::json& entry, Node* parent, Context& ctx, int depth,
                             const std::string& display);
  SceneObject& buildTemplateCopy(const std::string& templateName, Node* parent,
                                 const Context* outer, int depth, const std::string& display,
                                 const std::string& name, const std::string& via);
  SceneObject& createObject(const std::string& name, Node* parent, const Context& ctx,
                            const std::string& display);
  std::string readName(const nlohmann::json& entry, const Context& ctx, const std::string& display);
  void applyObjectKeys(SceneObject& object, const nlohmann::json& entry, const Context& ctx);
  void addComponents(SceneObject& object, const nlohmann::json& entry, Context& ctx);
  void addComponent(SceneObject& object, const nlohmann::json& entry, Context& ctx, size_t index);
  void addChildren(SceneObject& object, const nlohmann::json& entry, Context& ctx, int depth);
  void applyOverride(SceneObject& copy, const nlohmann::json& entry, Context& ctx,
                     const std::string& templateName, size_t index, int depth);
  void setActiveFlag(SceneObject& object, bool active);
  void applyFields(const FieldJob& job);
  void checkRequired(const BuiltComponent& built);
  void discard();

  // Every object at `path`: from the roots this builder made, or from `root` ("." is the root
  // itself).
  std::vector<SceneObject*> findAll(const std::string& path, SceneObject* root) const;
  Context& newContext();

  [[noreturn]] void fail(const Context& ctx, const std::string& object,
                         const std::string& component, const std::string& field,
                         const std::string& what) const;
  // Runs `step`, turning a FieldError into a refusal at that place.
  template <class Step>
  void guarded(const Context& ctx, const std::string& object, const std::string& component,
               const std::string& field, Step&& step) const;

  Engine& engine_;
  Scene& scene_;
  std::deque<std::unique_ptr<Context>> contexts_;
  std::vector<FieldJob> jobs_;
  std::vector<BuiltComponent> built_;
  std::vector<Held> held_;
  std::unordered_set<const SceneObject*> made_;
  bool committed_ = false;
};

}  // namespace orbek
