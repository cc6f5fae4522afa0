#pragma once

#include <stdexcept>
#include <string>

namespace orbek {

// A value of scene data that cannot be read into a field, with what is wrong. `where` is the
// position inside the field's value ("[2]", ".What", ".colorKeys[0].time"); the loader puts
// the file, object, component and field in front.
class FieldError : public std::runtime_error {
 public:
  explicit FieldError(const std::string& what, std::string where = {})
      : std::runtime_error(what), where_(std::move(where)) {}

  const std::string& where() const { return where_; }
  // The same error seen from the enclosing value: `outer` goes in front of the position.
  FieldError within(const std::string& outer) const { return FieldError(what(), outer + where_); }

 private:
  std::string where_;
};

}  // namespace orbek
