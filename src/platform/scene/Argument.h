#pragma once

#include <cstdint>
#include <string>
#include <variant>

namespace orbek {

// What a bindable operation takes: nothing, a bool, a 32-bit int, a float or a string.
enum class ArgumentKind { None, Bool, Int, Float, String };

// The argument of a call by name (a button's click actions, an animation event).
class Argument {
 public:
  Argument() = default;
  Argument(bool value) : value_(value) {}
  Argument(int32_t value) : value_(value) {}
  Argument(float value) : value_(value) {}
  Argument(double value) : value_(static_cast<float>(value)) {}
  Argument(std::string value) : value_(std::move(value)) {}
  Argument(const char* value) : value_(std::string(value)) {}

  ArgumentKind kind() const { return static_cast<ArgumentKind>(value_.index()); }
  bool asBool() const { return std::get<bool>(value_); }
  int32_t asInt() const { return std::get<int32_t>(value_); }
  float asFloat() const { return std::get<float>(value_); }
  const std::string& asString() const { return std::get<std::string>(value_); }

  // "no argument", "bool", "int", "float", "string".
  static const char* kindName(ArgumentKind kind);
  bool operator==(const Argument&) const = default;

 private:
  // Alternatives in the order of ArgumentKind.
  std::variant<std::monostate, bool, int32_t, float, std::string> value_;
};

}  // namespace orbek
