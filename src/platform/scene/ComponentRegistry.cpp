/*
 * Keeps one process-wide table of component types, searchable by scene name or by C++ type.
 * Registration first asks registered() for an existing entry or a conflict, and only then hands a
 * finished TypeInfo to insert(). Calls by name look up the component's type and pass the work to
 * its TypeInfo.
 */
#include "platform/scene/ComponentRegistry.h"

#include <map>

#include "platform/scene/ReflectionError.h"

namespace orbek {
namespace {

struct Registry {
  // Owns the entries; both maps hold plain pointers into it, which stay valid as the vector grows
  // because each TypeInfo is a separate allocation.
  std::vector<std::unique_ptr<TypeInfo>> types;  // in registration order
  // The transparent std::less<> lets find() search with a string_view without building a string.
  std::map<std::string, const TypeInfo*, std::less<>> byName;
  std::map<std::type_index, const TypeInfo*> byType;
};

Registry& registry() {
  static Registry all;
  return all;
}

}  // namespace

void ComponentRegistry::resetClassState() {
  clear();
}

std::string componentKindName(const std::type_info& type) {
  const TypeInfo* info = ComponentRegistry::find(std::type_index(type));
  return info ? "component '" + info->name() + "'" : std::string("component");
}

const TypeInfo* ComponentRegistry::registered(const std::string& name, std::type_index type) {
  Registry& r = registry();
  auto byName = r.byName.find(name);
  auto byType = r.byType.find(type);
  // An exact repeat must be recognised before the conflict checks, which would otherwise throw for
  // it. With "Gun" bound to type A, "Gun" with A returns the entry, while "Gun" with B or "Rifle"
  // with A throws.
  if (byName != r.byName.end() && byName->second->type() == type)
    return byName->second;
  if (byName != r.byName.end())
    throw std::logic_error("component name '" + name + "' is taken by another type");
  if (byType != r.byType.end())
    throw std::logic_error("component type registered as '" + byType->second->name() +
                           "' and again as '" + name + "'");
  return nullptr;
}

const TypeInfo& ComponentRegistry::insert(std::unique_ptr<TypeInfo> info) {
  Registry& r = registry();
  // Taken before the move, which leaves info empty. emplace keeps an existing key, so registered()
  // must have returned nullptr for this pair first.
  const TypeInfo* raw = info.get();
  r.types.push_back(std::move(info));
  r.byName.emplace(raw->name(), raw);
  r.byType.emplace(raw->type(), raw);
  return *raw;
}

const TypeInfo* ComponentRegistry::find(std::string_view name) {
  Registry& r = registry();
  auto found = r.byName.find(name);
  return found == r.byName.end() ? nullptr : found->second;
}

const TypeInfo* ComponentRegistry::find(std::type_index type) {
  Registry& r = registry();
  auto found = r.byType.find(type);
  return found == r.byType.end() ? nullptr : found->second;
}

const TypeInfo* ComponentRegistry::typeOf(const Component& component) {
  // typeid on a polymorphic reference gives the object's dynamic class, so an unregistered
  // subclass of a registered type yields nullptr.
  return find(std::type_index(typeid(component)));
}

std::vector<std::string> ComponentRegistry::names() {
  std::vector<std::string> all;
  for (const auto& info : registry().types)
    all.push_back(info->name());
  return all;
}

void ComponentRegistry::invoke(Component& component, std::string_view operation,
                               const Argument& argument) {
  const TypeInfo* type = typeOf(component);
  if (!type)
    throw ReflectionError("cannot call '" + std::string(operation) +
                          "': the component's type is not registered");
  type->invoke(component, operation, argument);
}

// Destroys every TypeInfo, so pointers and references obtained earlier from add() or find() dangle
// afterwards.
void ComponentRegistry::clear() {
  Registry& r = registry();
  r.byName.clear();
  r.byType.clear();
  r.types.clear();
}

}  // namespace orbek
