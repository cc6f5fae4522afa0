/*
 * Keeps a set of refused permission names and a list of requests. A name not in the set counts as
 * granted, so even unknown names are granted until setGranted() refuses them.
 */
#include "platform/app/Permissions.h"

#include <set>

#include "platform/core/Log.h"

namespace orbek {
namespace {

struct State {
  std::set<std::string> refused;
  std::vector<std::string> requested;
};

State& state() {
  static State theState;
  return theState;
}

}  // namespace

void Permissions::resetClassState() {
  state() = State{};
}

bool Permissions::hasPermission(const std::string& name) {
  return state().refused.count(name) == 0;
}

void Permissions::requestPermission(const std::string& name) {
  // Recorded whatever the answer. A request never changes what hasPermission() returns.
  state().requested.push_back(name);
  const char* answer = hasPermission(name) ? "granted" : "denied";
  log::info("Permission requested: " + name + " (" + answer + " on this platform)");
}

const std::vector<std::string>& Permissions::requestedPermissions() {
  return state().requested;
}

void Permissions::setGranted(const std::string& name, bool granted) {
  if (granted)
    state().refused.erase(name);
  else
    state().refused.insert(name);
}

}  // namespace orbek
