#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace orbek {

class Component;
class Node;
class ReferenceResolver;
class SceneObject;

// References in scene data. An object or node is named by its path ("World/Block3"); a
// component by its object's path (the first component of the field's type there) or by
// {"object": path, "component": "Type", "index": n} (the n-th component of that type, 0 by
// default). null is no reference.
class ReferenceCodec {
 public:
  // The component type a field holds.
  struct Wanted {
    std::string name;             // for messages
    bool (*accepts)(Component&);  // a component the field can hold
    bool needsType;               // a plain Component field: data must name the type
  };

  static SceneObject* readObject(const nlohmann::json& value, ReferenceResolver& references);
  static Node* readNode(const nlohmann::json& value, ReferenceResolver& references);
  static Component* readComponent(const nlohmann::json& value, ReferenceResolver& references,
                                  const Wanted& wanted);
  // The component `type` names on `object` (its `index`-th instance), or nullptr.
  static Component* componentOn(const SceneObject& object, const std::string& type, size_t index);

  static nlohmann::json writeObject(const SceneObject* object);
  static nlohmann::json writeNode(const Node* node);
  static nlohmann::json writeComponent(const Component* component);
};

}  // namespace orbek
