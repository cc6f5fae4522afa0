#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <nlohmann/json.hpp>

#include "platform/core/Color.h"
#include "platform/core/Curve.h"
#include "platform/core/Gradient.h"

namespace orbek {

// Reading and writing the plain value kinds of scene data. Readers throw FieldError with
// what is wrong ("wrong type: expected float, got string \"fast\""); they never trust the
// JSON's type and never read out of range.
class JsonValues {
 public:
  // How a value looks in a message: string "fast", number 1.5, boolean true, array, object.
  static std::string describe(const nlohmann::json& value);
  [[noreturn]] static void wrongType(const std::string& expected, const nlohmann::json& got);
  // Refuses a key of `object` that is not in `allowed`.
  static void checkKeys(const nlohmann::json& object,
                        std::initializer_list<std::string_view> allowed);
  // The member `key` of `object`, or nullptr when absent.
  static const nlohmann::json* member(const nlohmann::json& object, std::string_view key);

  static bool readBool(const nlohmann::json& value);
  static int32_t readInt(const nlohmann::json& value);
  static uint32_t readUInt(const nlohmann::json& value);
  // A number in float range, or "Infinity" / "-Infinity".
  static float readFloat(const nlohmann::json& value);
  static std::string readString(const nlohmann::json& value);
  static glm::vec2 readVec2(const nlohmann::json& value);
  static glm::vec3 readVec3(const nlohmann::json& value);
  // Euler degrees [x, y, z] (Ry * Rx * Rz) or a quaternion {"x", "y", "z", "w"}, normalised.
  static glm::quat readRotation(const nlohmann::json& value);
  // [r, g, b], [r, g, b, a] or "#RRGGBB" / "#RRGGBBAA".
  static Color readColor(const nlohmann::json& value);
  // {"colorKeys": [{"time", "color"}], "alphaKeys": [{"time", "alpha"}]}.
  static Gradient readGradient(const nlohmann::json& value);
  // {"keys": [{"time", "value", "inTangent", "outTangent"}]}.
  static Curve readCurve(const nlohmann::json& value);

  static nlohmann::json writeFloat(float value);
  static nlohmann::json writeVec2(const glm::vec2& value);
  static nlohmann::json writeVec3(const glm::vec3& value);
  // As Euler degrees, each in [0, 360).
  static nlohmann::json writeRotation(const glm::quat& value);
  static nlohmann::json writeColor(const Color& value);
  static nlohmann::json writeGradient(const Gradient& value);
  static nlohmann::json writeCurve(const Curve& value);
};

}  // namespace orbek
