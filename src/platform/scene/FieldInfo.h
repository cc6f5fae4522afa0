#pragma once

#include <functional>
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace orbek {

class ReferenceResolver;

// One reflected field of a component or plain data type. The functions take the owner as the
// address of the reflected type (TypeInfo::ownerOf gives it for a component).
struct FieldInfo {
  std::string name;
  // What the scene data gives, for messages: "float", "array of scene object references".
  std::string kind;
  // A reference that scene data must set (not null, every element of an array set).
  bool required = false;
  // Only references (and arrays of them) can be required.
  bool referenceKind = false;
  // The bound of a number scene data may give ("1 to 10000"), or "" for any value of its kind.
  std::string range;

  // Replaces the field's value by the one scene data gives; throws FieldError.
  std::function<void(void* owner, const nlohmann::json& value, ReferenceResolver& references)> read;
  std::function<nlohmann::json(const void* owner)> write;
  // The position of a missing required reference inside the field ("" for the field itself,
  // "[2]", ".What"), or nothing when all are set. `required` is this field's own flag.
  std::function<std::optional<std::string>(const void* owner, bool required)> findMissing;
};

}  // namespace orbek
