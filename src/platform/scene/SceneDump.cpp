/*
 * Writes live objects out as JSON with the same keys that scene data uses, going from the scene
 * through its roots to children and components. Destroyed objects and components are left out,
 * while inactive ones stay, with their own flag. Template copies appear as plain objects, with no
 * mention of the template.
 */
#include "platform/scene/SceneDump.h"

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/JsonValues.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"

namespace orbek {

using nlohmann::json;

namespace {
// The layer an object has unless its scene data names another.
constexpr int kDefaultLayer = 0;
}  // namespace

json SceneDump::component(const Component& component) {
  const TypeInfo* type = ComponentRegistry::typeOf(component);
  // A component without registered type information has no field list to go through, so only its
  // type name is written.
  if (!type)
    return {{"type", component.typeName()}};
  json fields = json::object();
  // The cast is needed because ownerOf takes a mutable component; the result is kept as a const
  // pointer.
  const void* owner = type->ownerOf(const_cast<Component&>(component));
  for (const FieldInfo& field : type->fields())
    fields[field.name] = field.write(owner);
  return {{"type", type->name()}, {"enabled", component.enabled()}, {"fields", std::move(fields)}};
}

json SceneDump::object(const SceneObject& object) {
  const Node& node = object.node();
  json components = json::array();
  for (const auto& c : object.components())
    if (!c->destroyed())
      components.push_back(component(*c));
  json children = json::array();
  // The parameter hides the method of the same name, so the recursive call needs its class prefix.
  for (const Node* child : node.children())
    if (!child->object().destroyed())
      children.push_back(SceneDump::object(child->object()));
  json dumped = {{"name", object.name()},
                 {"tag", object.tag()},
                 {"active", object.activeSelf()},
                 {"transform",
                  {{"position", JsonValues::writeVec3(node.localPosition())},
                   {"rotation", JsonValues::writeRotation(node.localRotation())},
                   {"scale", JsonValues::writeVec3(node.localScale())}}},
                 {"components", std::move(components)},
                 {"children", std::move(children)}};
  // Most objects sit on the default layer; only the others say so, as scene files do.
  if (object.layer() != kDefaultLayer)
    dumped["layer"] = object.layer();
  return dumped;
}

json SceneDump::scene(const Scene& scene) {
  json objects = json::array();
  for (const SceneObject* root : scene.roots())
    if (!root->destroyed())
      objects.push_back(object(*root));
  return {{"objects", std::move(objects)}};
}

}  // namespace orbek
