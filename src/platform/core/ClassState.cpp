/*
 * Keeps reset callbacks in one shared list and runs them on request.
 */
#include "platform/core/ClassState.h"

#include <vector>

namespace orbek {
namespace {
// Created on first use, so static initialisers in other files can register in whatever order they
// run.
std::vector<std::function<void()>>& resets() {
  static std::vector<std::function<void()>> all;
  return all;
}
}  // namespace

bool ClassState::registerReset(std::function<void()> reset) {
  resets().push_back(std::move(reset));
  return true;
}

void ClassState::resetAll() {
  for (auto& reset : resets())
    reset();
}

}  // namespace orbek
