/*
 * Maps operation names to callable functions in one unlocked table built on first use. Packages
 * fill it through provide(), and callers fetch a function with find() and run it themselves.
 */
#include "platform/app/OptionalPackages.h"

#include <map>

namespace orbek {

namespace {
std::map<std::string, OptionalPackages::Operation>& provided() {
  static std::map<std::string, OptionalPackages::Operation> operations;
  return operations;
}
}  // namespace

void OptionalPackages::resetClassState() {
  provided().clear();
}

void OptionalPackages::provide(const std::string& name, Operation operation) {
  // An empty operation removes the name, so has() is true only for names whose operation can be
  // called.
  if (!operation) {
    withdraw(name);
    return;
  }
  provided()[name] = std::move(operation);
}

void OptionalPackages::withdraw(const std::string& name) {
  provided().erase(name);
}

OptionalPackages::Operation OptionalPackages::find(const std::string& name) {
  auto found = provided().find(name);
  // Returns a copy, which stays callable after a later withdraw().
  return found == provided().end() ? Operation{} : found->second;
}

bool OptionalPackages::has(const std::string& name) {
  return provided().count(name) != 0;
}

}  // namespace orbek
