#pragma once

#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/scene/Argument.h"

namespace orbek {

class Component;
class ReferenceResolver;
class TypeInfo;

// Calls bound in scene data, run later in order: a button's click actions, an animation
// event. Each entry names a component (by its object and type) and one of its operations with
// an argument; scene data binds them as
//   [{"object": "Menu/Loader", "component": "LoadControl", "operation": "LoadGame"},
//    {"object": "Menu/Panel", "component": "Panel", "operation": "Show", "argument": true}]
// and the loader checks every entry when the scene is built. Targets live as long as the
// scene that binds them (like every reference of scene data).
class ActionList {
 public:
  struct Entry {
    Component* target = nullptr;
    const TypeInfo* type = nullptr;  // the type the entry names (the target is one)
    std::string operation;
    Argument argument;
  };

  // Binds a call; throws ReflectionError when the type has no such operation, the argument
  // does not fit it, or the target is not of the type.
  void add(Component& target, const TypeInfo& type, const std::string& operation,
           Argument argument = {});
  // Binds a call on the target's own registered type.
  void add(Component& target, const std::string& operation, Argument argument = {});

  // Runs the calls in order. A call whose target has been destroyed is skipped with an error
  // line; the others still run. A list that a call leads back to while it runs (a button
  // whose click clicks itself) is not run again, nor a list nested more than 32 lists deep:
  // one error line instead of endless recursion. A list must not be changed while it runs.
  void invoke() const;

  const std::vector<Entry>& entries() const { return entries_; }
  bool empty() const { return entries_.empty(); }
  size_t size() const { return entries_.size(); }
  void clear() { entries_.clear(); }

  // Scene data form (above); throws FieldError.
  static ActionList read(const nlohmann::json& value, ReferenceResolver& references);
  nlohmann::json toJson() const;

 private:
  std::vector<Entry> entries_;
  mutable bool running_ = false;
};

}  // namespace orbek
