#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/TypeBuilder.h"
#include "platform/scene/TypeInfo.h"

namespace orbek {

// Component types by the names scene files use. Each module registers its components in a
// registerXComponents() function that the game and the tests call (no self-registration from
// static initialisers: a static library drops objects nothing references):
//   ComponentRegistry::add<SimpleGun>("SimpleGun");
// Registering the same type under the same name again does nothing. Class-wide state, reset
// between tests.
class ComponentRegistry {
 public:
  template <class T>
  static const TypeInfo& add(const std::string& name) {
    static_assert(std::is_base_of_v<Component, T>, "only components are registered by name");
    if (const TypeInfo* existing = registered(name, std::type_index(typeid(T))))
      return *existing;
    auto info = std::make_unique<TypeInfo>(name, std::type_index(typeid(T)));
    info->ownerOf_ = [](Component& c) -> void* { return dynamic_cast<T*>(&c); };
    if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
      info->factory_ = [] { return std::unique_ptr<Component>(std::make_unique<T>()); };
    TypeBuilder<T> builder(*info, [](void* owner) { return static_cast<T*>(owner); });
    reflectInto(builder);
    return insert(std::move(info));
  }

  static const TypeInfo* find(std::string_view name);
  static const TypeInfo* find(std::type_index type);
  template <class T>
  static const TypeInfo* find() {
    return find(std::type_index(typeid(T)));
  }
  // The registered type of the component's own class (not of a base), or nullptr.
  static const TypeInfo* typeOf(const Component& component);
  static std::vector<std::string> names();

  // Calls an operation by name on the component's own type; throws ReflectionError.
  static void invoke(Component& component, std::string_view operation,
                     const Argument& argument = {});

  static void clear();

  // Returns the class-wide state to how a fresh process has it; listed with the module's
  // other class-state resets so the test harness can start every test clean.
  static void resetClassState();

 private:
  // The entry already made for this name and type; throws if either is taken by another.
  static const TypeInfo* registered(const std::string& name, std::type_index type);
  static const TypeInfo& insert(std::unique_ptr<TypeInfo> info);
};

}  // namespace orbek
