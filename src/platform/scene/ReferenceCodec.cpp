/*
 * Translates between references in scene data and live objects, nodes and components. Paths are
 * looked up through the ReferenceResolver and type names through ComponentRegistry, then the
 * object's component list is searched in order, skipping destroyed components. Reading a component
 * throws a FieldError when nothing fits, while null reads as no reference. writeComponent counts
 * instances by the same rule nthInstance uses, so a written index leads back to the same component
 * as long as the list is unchanged.
 */
#include "platform/scene/ReferenceCodec.h"

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/FieldError.h"
#include "platform/scene/JsonValues.h"
#include "platform/scene/ReferenceResolver.h"
#include "platform/scene/SceneObject.h"

namespace orbek {
namespace {

using nlohmann::json;

constexpr const char* kComponentForm = "component reference {\"object\", \"component\"}";

// An absent index means the first instance. readUInt refuses negative and fractional values.
size_t readIndex(const json& value) {
  const json* index = JsonValues::member(value, "index");
  if (!index)
    return 0;
  try {
    return JsonValues::readUInt(*index);
  } catch (const FieldError& e) {
    throw e.within(".index");
  }
}

// The n-th component of `type` on `object` among those that are instances of it.
Component* nthInstance(const SceneObject& object, const TypeInfo& type, size_t index) {
  // The order of the tests matters: `index` drops only for a live component of the type. With
  // index 1 the first match compares 1 with 0 and lowers it, and the second compares 0 with 0 and
  // is returned.
  for (const auto& c : object.components())
    if (!c->destroyed() && type.isInstance(*c) && index-- == 0)
      return c.get();
  return nullptr;
}

Component* firstAccepted(const SceneObject& object, bool (*accepts)(Component&)) {
  for (const auto& c : object.components())
    if (!c->destroyed() && accepts(*c))
      return c.get();
  return nullptr;
}

}  // namespace

SceneObject* ReferenceCodec::readObject(const json& value, ReferenceResolver& references) {
  if (value.is_null())
    return nullptr;
  if (!value.is_string())
    JsonValues::wrongType("object path", value);
  return &references.object(value.get_ref<const std::string&>());
}

Node* ReferenceCodec::readNode(const json& value, ReferenceResolver& references) {
  SceneObject* object = readObject(value, references);
  return object ? &object->node() : nullptr;
}

// Gives nullptr both for an unknown type name and for too few instances, where readComponent
// throws a separate error for each.
Component* ReferenceCodec::componentOn(const SceneObject& object, const std::string& type,
                                       size_t index) {
  const TypeInfo* info = ComponentRegistry::find(type);
  return info ? nthInstance(object, *info, index) : nullptr;
}

Component* ReferenceCodec::readComponent(const json& value, ReferenceResolver& references,
                                         const Wanted& wanted) {
  if (value.is_null())
    return nullptr;
  if (value.is_string()) {
    // A bare path cannot say which component is meant when the field takes any type, so the object
    // form is required.
    if (wanted.needsType)
      JsonValues::wrongType(kComponentForm, value);
    const std::string& path = value.get_ref<const std::string&>();
    SceneObject& object = references.object(path);
    Component* found = firstAccepted(object, wanted.accepts);
    if (!found)
      throw FieldError("dangling reference: no " + wanted.name + " on '" + path + "'");
    return found;
  }
  if (!value.is_object())
    JsonValues::wrongType(kComponentForm, value);
  JsonValues::checkKeys(value, {"object", "component", "index"});
  const json* path = JsonValues::member(value, "object");
  if (!path)
    throw FieldError("component reference without \"object\"");
  SceneObject* object = nullptr;
  try {
    object = readObject(*path, references);
  } catch (const FieldError& e) {
    throw e.within(".object");
  }
  // An "object" of null reads as nullptr without an error, so it is caught here and treated like a
  // missing one.
  if (!object)
    throw FieldError("component reference without \"object\"");
  const size_t index = readIndex(value);
  const json* type = JsonValues::member(value, "component");
  if (!type) {
    if (wanted.needsType)
      throw FieldError("component reference without \"component\" type");
    Component* found = firstAccepted(*object, wanted.accepts);
    // Without a type name there is nothing to count instances of, so any index other than 0 is
    // refused.
    if (!found || index != 0)
      throw FieldError("dangling reference: no " + wanted.name + " on '" + object->path() + "'");
    return found;
  }
  if (!type->is_string())
    JsonValues::wrongType("component type name", *type);
  const std::string& typeName = type->get_ref<const std::string&>();
  const TypeInfo* info = ComponentRegistry::find(typeName);
  if (!info)
    throw FieldError("unknown component '" + typeName + "'");
  // The index counts instances of the type named in the data, not of the type the field wants.
  // Whether the field can hold the result is tested afterwards, so a component that exists but
  // does not fit is a wrong type and not a dangling reference.
  Component* found = nthInstance(*object, *info, index);
  if (!found)
    throw FieldError("dangling reference: no component '" + typeName + "'" +
                     (index ? " #" + std::to_string(index) : "") + " on '" + object->path() + "'");
  if (!wanted.accepts(*found))
    throw FieldError("wrong type: expected " + wanted.name + ", got component '" + typeName + "'");
  return found;
}

json ReferenceCodec::writeObject(const SceneObject* object) {
  // Both arms are made json because the conditional operator needs one common type.
  return object ? json(object->path()) : json(nullptr);
}

json ReferenceCodec::writeNode(const Node* node) {
  return node ? json(node->object().path()) : json(nullptr);
}

json ReferenceCodec::writeComponent(const Component* component) {
  if (!component)
    return nullptr;
  json written = {{"object", component->object().path()}};
  const TypeInfo* type = ComponentRegistry::typeOf(*component);
  // With no registered type only the object's path is written, and reading that back picks the
  // first component the field accepts.
  if (!type)
    return written;
  written["component"] = type->name();
  // Counts the live instances ahead of this one. On an object holding types [A, B, A], the second
  // A gets index 1. An index of 0 is left out, since readIndex assumes it.
  size_t index = 0;
  for (const auto& c : component->object().components()) {
    if (c.get() == component)
      break;
    if (!c->destroyed() && type->isInstance(*c))
      ++index;
  }
  if (index)
    written["index"] = index;
  return written;
}

}  // namespace orbek
