#pragma once

#include <functional>
#include <string>

#include "platform/scene/Argument.h"

namespace orbek {

// One bindable operation of a component: callable by name with an argument of its kind.
struct OperationInfo {
  std::string name;
  ArgumentKind argument = ArgumentKind::None;
  // Calls the operation; the argument's kind has been checked.
  std::function<void(void* owner, const Argument& argument)> call;
};

}  // namespace orbek
