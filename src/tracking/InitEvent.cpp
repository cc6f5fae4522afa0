/*
 * Delivers the tracking start-up result to code handlers and to the calls bound in scene data, and
 * converts those bindings from and to JSON. raise() runs the handlers first and then the lists
 * from the most general to the most specific. The reader and the writer share one table of state
 * names, so what sceneCallsJson writes uses keys that readSceneCalls knows.
 */
#include "tracking/InitEvent.h"

#include <nlohmann/json.hpp>

#include "platform/scene/FieldError.h"
#include "platform/scene/JsonValues.h"

namespace orbek {
namespace {

using nlohmann::json;

// Indexed by the numeric value of the state, so the order must follow TrackingInitState.
constexpr const char* kStateNames[InitEvent::kStateCount] = {
    "INIT_OK", "INIT_TRACKING_MANAGER_NOT_INSTALLED", "INIT_TRACKING_RESOURCES_NOT_INSTALLED",
    "INIT_TRACKING_SERVICE_ERROR", "INIT_TRACKING_NOT_SUPPORTED"};

std::string knownKeys() {
  std::string keys = std::string(InitEvent::kAnyKey) + ", " + InitEvent::kAnyFailureKey;
  for (const char* name : kStateNames)
    keys += std::string(", ") + name;
  return keys;
}

ActionList readList(const json& value, ReferenceResolver& references, const std::string& key) {
  try {
    return ActionList::read(value, references);
  } catch (const FieldError& e) {
    // Rethrown with the key, such as ".anyFailure", so that the error tells which list was at
    // fault.
    throw e.within("." + key);
  }
}

}  // namespace

const char* InitEvent::stateName(TrackingInitState state) {
  const int index = static_cast<int>(state);
  return index >= 0 && index < kStateCount ? kStateNames[index] : "unknown start-up state";
}

void InitEvent::raise(TrackingInitState state) const {
  // The qualified name reaches the base class; a plain raise(state) would call this function again
  // without end.
  Event<TrackingInitState>::raise(state);
  sceneCalls.invoke();
  if (state != TrackingInitState::INIT_OK)
    failureCalls.invoke();
  const int index = static_cast<int>(state);
  // A value outside 0 to 4 has no list of its own, and the check keeps it from indexing past the
  // array.
  if (index >= 0 && index < kStateCount)
    stateCalls[static_cast<size_t>(index)].invoke();
}

void InitEvent::readSceneCalls(const json& value, ReferenceResolver& references) {
  if (value.is_array()) {
    sceneCalls = ActionList::read(value, references);
    return;
  }
  if (!value.is_object())
    JsonValues::wrongType("action list [...] or lists by start-up state {...}", value);
  // Lists are gathered in a temporary and moved over at the end, so an unknown key or a bad list
  // throws before this event's own lists change.
  InitEvent read;
  for (const auto& [key, calls] : value.items()) {
    if (key == kAnyKey) {
      read.sceneCalls = readList(calls, references, key);
      continue;
    }
    if (key == kAnyFailureKey) {
      read.failureCalls = readList(calls, references, key);
      continue;
    }
    bool known = false;
    for (int i = 0; i < kStateCount && !known; ++i) {
      if (key == kStateNames[i]) {
        read.stateCalls[static_cast<size_t>(i)] = readList(calls, references, key);
        known = true;
      }
    }
    if (!known)
      throw FieldError("unknown start-up state \"" + key + "\" (known: " + knownKeys() + ")");
  }
  sceneCalls = std::move(read.sceneCalls);
  failureCalls = std::move(read.failureCalls);
  stateCalls = std::move(read.stateCalls);
}

json InitEvent::sceneCallsJson() const {
  bool byState = !failureCalls.empty();
  for (const ActionList& calls : stateCalls)
    byState = byState || !calls.empty();
  // With nothing bound to failures or single states, the shorter plain list is written; otherwise
  // an object that leaves out empty lists.
  if (!byState)
    return sceneCalls.toJson();
  json lists = json::object();
  if (!sceneCalls.empty())
    lists[kAnyKey] = sceneCalls.toJson();
  if (!failureCalls.empty())
    lists[kAnyFailureKey] = failureCalls.toJson();
  for (int i = 0; i < kStateCount; ++i)
    if (!stateCalls[static_cast<size_t>(i)].empty())
      lists[kStateNames[i]] = stateCalls[static_cast<size_t>(i)].toJson();
  return lists;
}

}  // namespace orbek
