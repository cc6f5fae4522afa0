/*
 * Binds component operations with fixed arguments into a list, runs them in order, and converts
 * the list from and to JSON. Entries come either from add, in code, or from read, which resolves
 * object paths and component names into pointers; invoke then calls through the stored type, and
 * toJson turns the pointers back into paths and indices. Malformed JSON raises FieldError with the
 * place of the fault added on the way out, while a ReflectionError from a bound call is logged and
 * the run goes on.
 */
#include "platform/scene/ActionList.h"

#include <optional>

#include "platform/core/Log.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Engine.h"
#include "platform/scene/FieldCodec.h"
#include "platform/scene/FieldError.h"
#include "platform/scene/JsonValues.h"
#include "platform/scene/ReferenceCodec.h"
#include "platform/scene/ReferenceResolver.h"
#include "platform/scene/ReflectionError.h"
#include "platform/scene/SceneObject.h"

namespace orbek {
namespace {

using nlohmann::json;

// Lists that run inside a call of another list (a click that clicks another button). Deeper
// chains are data gone wrong, and would end in a stack overflow.
constexpr int kMaxNesting = 32;
// Counts the invoke calls now on the stack, across every list, whereas running_ belongs to a
// single one.
int nesting = 0;

// The result refers into `entry`, so it is valid only as long as that JSON value is.
const std::string& requiredString(const json& entry, const char* key) {
  const json* value = JsonValues::member(entry, key);
  if (!value)
    throw FieldError(std::string("missing \"") + key + "\"");
  if (!value->is_string()) {
    // Caught and rethrown only to add the key to the error's location.
    try {
      JsonValues::wrongType("string", *value);
    } catch (const FieldError& e) {
      throw e.within(std::string(".") + key);
    }
  }
  return value->get_ref<const std::string&>();
}

// The argument as the operation takes it: JSON gives the value, the operation its kind.
Argument readArgument(const json* value, ArgumentKind kind) {
  try {
    switch (kind) {
      case ArgumentKind::None:
        // An explicit null counts as no argument.
        if (value && !value->is_null())
          throw FieldError("operation takes no argument");
        return {};
      case ArgumentKind::Bool:
        if (!value)
          break;
        return JsonValues::readBool(*value);
      case ArgumentKind::Int:
        if (!value)
          break;
        return JsonValues::readInt(*value);
      case ArgumentKind::Float:
        if (!value)
          break;
        return JsonValues::readFloat(*value);
      case ArgumentKind::String:
        if (!value)
          break;
        return JsonValues::readString(*value);
    }
  } catch (const FieldError& e) {
    throw e.within(".argument");
  }
  // Reached by the breaks above, when an operation that needs an argument was given none.
  throw FieldError(std::string("operation takes ") + Argument::kindName(kind) +
                   ": missing \"argument\"");
}

json writeArgument(const Argument& argument) {
  switch (argument.kind()) {
    case ArgumentKind::Bool:
      return argument.asBool();
    case ArgumentKind::Int:
      return argument.asInt();
    case ArgumentKind::Float:
      return JsonValues::writeFloat(argument.asFloat());
    case ArgumentKind::String:
      return argument.asString();
    case ArgumentKind::None:
      break;
  }
  return nullptr;
}

// Resolves one JSON action step by step: type by name, object by path, component by type and
// index, then the operation. The operation is looked up before the argument is read because its
// declared kind decides how the JSON value is interpreted.
ActionList::Entry readEntry(const json& entry, ReferenceResolver& references) {
  if (!entry.is_object())
    JsonValues::wrongType("action {\"object\", \"component\", \"operation\"}", entry);
  JsonValues::checkKeys(entry, {"object", "component", "index", "operation", "argument"});
  const std::string& path = requiredString(entry, "object");
  const std::string& typeName = requiredString(entry, "component");
  const std::string& operation = requiredString(entry, "operation");
  const TypeInfo* type = ComponentRegistry::find(typeName);
  if (!type)
    throw FieldError("unknown component '" + typeName + "'");

  // Stays 0, the first matching component, when the key is absent; toJson relies on this and
  // leaves a zero index out.
  size_t index = 0;
  if (const json* given = JsonValues::member(entry, "index")) {
    try {
      index = JsonValues::readUInt(*given);
    } catch (const FieldError& e) {
      throw e.within(".index");
    }
  }
  SceneObject* object = nullptr;
  try {
    object = &references.object(path);
  } catch (const FieldError& e) {
    throw e.within(".object");
  }
  Component* target = ReferenceCodec::componentOn(*object, typeName, index);
  if (!target)
    throw FieldError("dangling reference: no component '" + typeName + "' on '" + path + "'");
  const OperationInfo* op = type->operation(operation);
  if (!op)
    throw FieldError("no operation '" + operation + "' on " + typeName);
  return {target, type, operation,
          readArgument(JsonValues::member(entry, "argument"), op->argument)};
}

}  // namespace

// The entry keeps plain pointers and owns neither target nor type, so both must stay in memory
// while the list holds them.
void ActionList::add(Component& target, const TypeInfo& type, const std::string& operation,
                     Argument argument) {
  type.checkCall(operation, argument.kind());
  // invoke hands the target to this type's operation without repeating the check, so a mismatch
  // has to stop here.
  if (!type.isInstance(target))
    throw ReflectionError("cannot bind '" + type.name() + "." + operation +
                          "': " + componentKindName(typeid(target)) + " is not a " + type.name());
  entries_.push_back({&target, &type, operation, std::move(argument)});
}

void ActionList::add(Component& target, const std::string& operation, Argument argument) {
  const TypeInfo* type = ComponentRegistry::typeOf(target);
  if (!type)
    throw ReflectionError("cannot bind '" + operation +
                          "': the component's type is not registered");
  add(target, *type, operation, std::move(argument));
}

void ActionList::invoke() const {
  // Tested before the depth limit, so a list that leads back to itself is refused on the first
  // return rather than after 32 levels.
  if (running_) {
    log::error("Bound actions not run again: a call of the list leads back to it");
    return;
  }
  if (nesting >= kMaxNesting) {
    log::error("Bound actions not run: more than " + std::to_string(kMaxNesting) +
               " lists calling each other");
    return;
  }
  // A call may load a scene or destroy what holds this list: outside a frame that would free
  // the list under the loop; the hold keeps everything in memory until the outermost list ends.
  std::optional<Engine::ChangesHeld> held;
  if (Engine* engine = Engine::current())
    held.emplace(*engine);
  running_ = true;
  ++nesting;
  // Restores both values on every way out, including an exception the loop does not catch. It is
  // declared after `held` and so destroyed before it: the flag lies inside this list, which must
  // still be in memory when it is cleared.
  struct Reset {
    bool& flag;
    ~Reset() {
      flag = false;
      --nesting;
    }
  } reset{running_};
  for (const Entry& entry : entries_) {
    // Checked for each entry just before its call, since an earlier entry may have destroyed this
    // target or its object.
    if (entry.target->destroyed() || entry.target->object().destroyed()) {
      log::error("Bound action skipped: '" + entry.type->name() + "." + entry.operation +
                 "' on a destroyed component");
      continue;
    }
    try {
      // Only ReflectionError is contained, letting later entries run; any other exception ends the
      // run and reaches the caller.
      entry.type->invoke(*entry.target, entry.operation, entry.argument);
    } catch (const ReflectionError& e) {
      log::error(std::string("Bound action failed: ") + e.what());
    }
  }
}

ActionList ActionList::read(const json& value, ReferenceResolver& references) {
  if (!value.is_array())
    JsonValues::wrongType("action list [...]", value);
  ActionList list;
  for (size_t i = 0; i < value.size(); ++i) {
    try {
      // A bad entry fails the whole read, with its position added: a wrong path in the third entry
      // gains ".object" and then "[2]".
      list.entries_.push_back(readEntry(value[i], references));
    } catch (const FieldError& e) {
      throw e.within("[" + std::to_string(i) + "]");
    }
  }
  return list;
}

json ActionList::toJson() const {
  json list = json::array();
  for (const Entry& entry : entries_) {
    json written = {{"object", entry.target->object().path()}, {"component", entry.type->name()}};
    // The index is the number of live components of the entry's type that precede the target. With
    // a light and two buttons on the object, the second button gets 1. Destroyed components are
    // passed over, so they do not shift the number.
    size_t index = 0;
    for (const auto& c : entry.target->object().components()) {
      if (c.get() == entry.target)
        break;
      if (!c->destroyed() && entry.type->isInstance(*c))
        ++index;
    }
    if (index)
      written["index"] = index;
    written["operation"] = entry.operation;
    // Leaving the key out reads back as no argument, which is what an operation of kind None
    // accepts.
    if (entry.argument.kind() != ArgumentKind::None)
      written["argument"] = writeArgument(entry.argument);
    list.push_back(std::move(written));
  }
  return list;
}

}  // namespace orbek
