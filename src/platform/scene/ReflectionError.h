#pragma once

#include <stdexcept>

namespace orbek {

// A call by name that cannot be made: an unknown operation, an argument of the wrong kind, a
// component that is not of the named type.
class ReflectionError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace orbek
