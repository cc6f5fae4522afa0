/*
 * Keeps a list of plain function pointers that resetAll calls in turn.
 */
#include "platform/core/ClassState.h"

#include <algorithm>
#include <vector>

namespace orbek {
namespace {
// A function-local static is built on first use, whatever runs first.
std::vector<ClassState::Reset>& resets() {
  static std::vector<ClassState::Reset> all;
  return all;
}
}  // namespace

void ClassState::add(Reset reset) {
  auto& all = resets();
  if (std::find(all.begin(), all.end(), reset) == all.end())
    all.push_back(reset);
}

void ClassState::resetAll() {
  for (Reset reset : resets())
    reset();
}

}  // namespace orbek
