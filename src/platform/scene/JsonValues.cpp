/*
 * Converts JSON values to bools, numbers, strings, vectors, rotations, colours, gradients and
 * curves, and writes the float-based kinds back. Composite readers check the JSON type first and
 * pass their numbers to readFloat, so the range and infinity rules live in one place. A failure
 * travels as a FieldError, and each level it passes adds its own position, which places a bad
 * channel of a gradient at .colorKeys[1].color[2]. The writers produce forms the readers accept,
 * except for NaN.
 */
#include "platform/scene/JsonValues.h"

#include <cmath>
#include <limits>
#include <vector>

#include "platform/core/Maths.h"
#include "platform/scene/FieldError.h"

namespace orbek {
namespace {

using nlohmann::json;

constexpr size_t kShownTextLength = 40;
// JSON has no literal for infinity, so these two strings stand for it both ways: writeFloat emits
// them and readFloat compares against them exactly, case included.
constexpr const char* kInfinity = "Infinity";
constexpr const char* kMinusInfinity = "-Infinity";

// Text of 40 bytes passes whole, while 41 bytes become the first 40 plus three dots.
std::string shortened(const std::string& text) {
  if (text.size() <= kShownTextLength)
    return text;
  return text.substr(0, kShownTextLength) + "...";
}

// Both bounds are inclusive. Callers index the result without checking, so they rely on at least
// `min` numbers coming back. Elements go through readFloat, which lets the infinity strings in as
// well.
std::vector<float> readNumbers(const json& value, size_t min, size_t max, const char* expected) {
  if (!value.is_array() || value.size() < min || value.size() > max)
    JsonValues::wrongType(expected, value);
  std::vector<float> numbers;
  for (size_t i = 0; i < value.size(); ++i) {
    try {
      numbers.push_back(JsonValues::readFloat(value[i]));
    } catch (const FieldError& e) {
      throw e.within("[" + std::to_string(i) + "]");
    }
  }
  return numbers;
}

// Reads each element of an array member with `read`, prefixing errors with the position.
template <class Read>
void readEach(const json& object, const char* key, Read read) {
  // An absent list counts as empty. A value that is not an object would look the same here, so
  // callers check is_object first.
  const json* list = JsonValues::member(object, key);
  if (!list)
    return;
  const std::string where = std::string(".") + key;
  if (!list->is_array()) {
    // wrongType knows nothing of the key, so its error is caught on the spot to gain the prefix
    // that element errors get below.
    try {
      JsonValues::wrongType("array", *list);
    } catch (const FieldError& e) {
      throw e.within(where);
    }
  }
  for (size_t i = 0; i < list->size(); ++i) {
    try {
      read((*list)[i]);
    } catch (const FieldError& e) {
      throw e.within(where + "[" + std::to_string(i) + "]");
    }
  }
}

// The fallback covers only an absent key. A key present with null reaches readFloat and throws a
// wrong type.
float memberFloat(const json& object, const char* key, float fallback) {
  const json* value = JsonValues::member(object, key);
  if (!value)
    return fallback;
  try {
    return JsonValues::readFloat(*value);
  } catch (const FieldError& e) {
    throw e.within(std::string(".") + key);
  }
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9')
    return c - '0';
  if (c >= 'a' && c <= 'f')
    return c - 'a' + 10;
  if (c >= 'A' && c <= 'F')
    return c - 'A' + 10;
  return -1;
}

Color readHexColor(const json& value) {
  const std::string& text = value.get_ref<const std::string&>();
  // The length is tested first, so an empty string fails before text[0] is looked at. The two
  // lengths are the hash plus three or four digit pairs, which keeps the loop below in bounds.
  if ((text.size() != 7 && text.size() != 9) || text[0] != '#')
    JsonValues::wrongType("colour \"#RRGGBB\" or \"#RRGGBBAA\"", value);
  float channels[4] = {0.0f, 0.0f, 0.0f, 1.0f};
  // For "#FF8000" the size is 7, so i runs from 0 to 2: FF gives 255 / 255 = 1, 80 gives 128 /
  // 255, about 0.502, and 00 gives 0. Alpha keeps its preset 1, since only the nine-character form
  // reaches i = 3.
  for (size_t i = 0; 1 + 2 * i < text.size(); ++i) {
    const int high = hexDigit(text[1 + 2 * i]);
    const int low = hexDigit(text[2 + 2 * i]);
    if (high < 0 || low < 0)
      JsonValues::wrongType("colour \"#RRGGBB\" or \"#RRGGBBAA\"", value);
    channels[i] = static_cast<float>(high * 16 + low) / 255.0f;
  }
  return {channels[0], channels[1], channels[2], channels[3]};
}

}  // namespace

std::string JsonValues::describe(const json& value) {
  switch (value.type()) {
    case json::value_t::string:
      return "string \"" + shortened(value.get_ref<const std::string&>()) + "\"";
    case json::value_t::boolean:
      return value.get<bool>() ? "boolean true" : "boolean false";
    case json::value_t::number_integer:
    case json::value_t::number_unsigned:
    case json::value_t::number_float:
      return "number " + value.dump();
    case json::value_t::array:
      return "array of " + std::to_string(value.size());
    case json::value_t::object:
      return "object";
    case json::value_t::null:
      return "null";
    default:
      return value.type_name();
  }
}

void JsonValues::wrongType(const std::string& expected, const json& got) {
  throw FieldError("wrong type: expected " + expected + ", got " + describe(got));
}

// Checks only for extra keys. A missing key passes, and each reader decides whether that is an
// error or means a default.
void JsonValues::checkKeys(const json& object, std::initializer_list<std::string_view> allowed) {
  for (const auto& item : object.items()) {
    bool known = false;
    for (std::string_view key : allowed)
      known = known || item.key() == key;
    if (!known)
      throw FieldError("unknown key '" + shortened(item.key()) + "'");
  }
}

// The result points into `object`, so it is good only while that JSON lives unchanged. A key
// holding null gives a pointer to a null value, not nullptr, which keeps null and absent apart.
const json* JsonValues::member(const json& object, std::string_view key) {
  if (!object.is_object())
    return nullptr;
  auto found = object.find(key);
  return found == object.end() ? nullptr : &*found;
}

bool JsonValues::readBool(const json& value) {
  if (!value.is_boolean())
    wrongType("bool", value);
  return value.get<bool>();
}

int32_t JsonValues::readInt(const json& value) {
  // Unsigned values are taken first because is_number_integer is true for them too. Read as
  // int64_t, 18446744073709551615 would wrap to -1 and pass the range check below.
  if (value.is_number_unsigned()) {
    const uint64_t n = value.get<uint64_t>();
    if (n > static_cast<uint64_t>(std::numeric_limits<int32_t>::max()))
      throw FieldError("out of range for int: " + value.dump());
    return static_cast<int32_t>(n);
  }
  if (!value.is_number_integer())
    wrongType("int", value);
  const int64_t n = value.get<int64_t>();
  if (n < std::numeric_limits<int32_t>::min() || n > std::numeric_limits<int32_t>::max())
    throw FieldError("out of range for int: " + value.dump());
  return static_cast<int32_t>(n);
}

uint32_t JsonValues::readUInt(const json& value) {
  // The parser stores an integer as unsigned only when it has no minus sign, so -1 is reported as
  // a wrong type rather than out of range. So is 2.0, which is stored as a float.
  if (!value.is_number_unsigned())
    wrongType("unsigned int", value);
  const uint64_t n = value.get<uint64_t>();
  if (n > std::numeric_limits<uint32_t>::max())
    throw FieldError("out of range for unsigned int: " + value.dump());
  return static_cast<uint32_t>(n);
}

float JsonValues::readFloat(const json& value) {
  if (value.is_string()) {
    const std::string& text = value.get_ref<const std::string&>();
    if (text == kInfinity)
      return std::numeric_limits<float>::infinity();
    if (text == kMinusInfinity)
      return -std::numeric_limits<float>::infinity();
  }
  // A string other than the two infinities falls through to here and is refused as a wrong type.
  if (!value.is_number())
    wrongType("float", value);
  const double n = value.get<double>();
  // The range is checked on the double, before the cast, because converting a value beyond float
  // range is undefined behaviour. 1e39 is refused here.
  if (!std::isfinite(n) || std::fabs(n) > std::numeric_limits<float>::max())
    throw FieldError("out of range for float: " + value.dump());
  return static_cast<float>(n);
}

std::string JsonValues::readString(const json& value) {
  if (!value.is_string())
    wrongType("string", value);
  return value.get<std::string>();
}

glm::vec2 JsonValues::readVec2(const json& value) {
  const std::vector<float> n = readNumbers(value, 2, 2, "2-vector [x, y]");
  return {n[0], n[1]};
}

glm::vec3 JsonValues::readVec3(const json& value) {
  const std::vector<float> n = readNumbers(value, 3, 3, "3-vector [x, y, z]");
  return {n[0], n[1], n[2]};
}

glm::quat JsonValues::readRotation(const json& value) {
  constexpr const char* expected =
      "rotation: Euler degrees [x, y, z] or {\"x\", \"y\", \"z\", \"w\"}";
  if (value.is_array()) {
    const std::vector<float> n = readNumbers(value, 3, 3, expected);
    return math::euler(n[0], n[1], n[2]);
  }
  if (!value.is_object())
    wrongType(expected, value);
  try {
    // An unknown key is reported with both accepted forms instead of the key's name, so the inner
    // error is dropped.
    checkKeys(value, {"x", "y", "z", "w"});
  } catch (const FieldError&) {
    wrongType(expected, value);
  }
  // All four members must be present, so the 0 fallbacks below never apply.
  for (const char* key : {"x", "y", "z", "w"})
    if (!member(value, key))
      wrongType(expected, value);
  // glm's constructor takes w first, unlike the x, y, z, w order of the data.
  const glm::quat q(memberFloat(value, "w", 0.0f), memberFloat(value, "x", 0.0f),
                    memberFloat(value, "y", 0.0f), memberFloat(value, "z", 0.0f));
  const float length = glm::length(q);
  // The negated comparison also catches NaN. A zero quaternion cannot be normalised, and an
  // "Infinity" member, which readFloat accepts, shows up as an infinite length. With x, y and z 0
  // and w 2 the length is 2, and the result is the identity.
  if (!(length > 1e-6f) || !std::isfinite(length))
    throw FieldError("not a rotation: quaternion of length " + std::to_string(length));
  return q / length;
}

Color JsonValues::readColor(const json& value) {
  if (value.is_string())
    return readHexColor(value);
  // Three numbers leave alpha at 1. Nothing is clamped here, so [2, 0, 0] passes on a red of 2.
  const std::vector<float> n = readNumbers(value, 3, 4, "colour [r, g, b, a] or \"#RRGGBBAA\"");
  return {n[0], n[1], n[2], n.size() == 4 ? n[3] : 1.0f};
}

Gradient JsonValues::readGradient(const json& value) {
  if (!value.is_object())
    wrongType("gradient {\"colorKeys\": [...], \"alphaKeys\": [...]}", value);
  checkKeys(value, {"colorKeys", "alphaKeys"});
  std::vector<GradientColorKey> colorKeys;
  std::vector<GradientAlphaKey> alphaKeys;
  readEach(value, "colorKeys", [&](const json& key) {
    if (!key.is_object())
      wrongType("colour key {\"time\", \"color\"}", key);
    checkKeys(key, {"time", "color"});
    GradientColorKey made;
    made.time = memberFloat(key, "time", 0.0f);
    // Without "color" the key keeps the colour that GradientColorKey starts with.
    if (const json* color = member(key, "color")) {
      try {
        made.color = readColor(*color);
      } catch (const FieldError& e) {
        throw e.within(".color");
      }
    }
    colorKeys.push_back(made);
  });
  readEach(value, "alphaKeys", [&](const json& key) {
    if (!key.is_object())
      wrongType("alpha key {\"time\", \"alpha\"}", key);
    checkKeys(key, {"time", "alpha"});
    // Alpha goes before time here, the reverse of the order in the messages. Both are floats, so a
    // swap would still compile.
    alphaKeys.push_back({memberFloat(key, "alpha", 1.0f), memberFloat(key, "time", 0.0f)});
  });
  return Gradient(std::move(colorKeys), std::move(alphaKeys));
}

Curve JsonValues::readCurve(const json& value) {
  if (!value.is_object())
    wrongType("curve {\"keys\": [...]}", value);
  checkKeys(value, {"keys"});
  std::vector<Keyframe> keys;
  readEach(value, "keys", [&](const json& key) {
    if (!key.is_object())
      wrongType("key {\"time\", \"value\", \"inTangent\", \"outTangent\"}", key);
    checkKeys(key, {"time", "value", "inTangent", "outTangent"});
    // The four floats are matched to Keyframe by position alone, so this order has to follow its
    // members.
    keys.push_back({memberFloat(key, "time", 0.0f), memberFloat(key, "value", 0.0f),
                    memberFloat(key, "inTangent", 0.0f), memberFloat(key, "outTangent", 0.0f)});
  });
  return Curve(std::move(keys));
}

// JSON numbers are held as doubles, so 0.1f prints as 0.10000000149011612, and readFloat's cast
// gives back the same float.
json JsonValues::writeFloat(float value) {
  if (std::isinf(value))
    return value > 0 ? kInfinity : kMinusInfinity;
  return value;  // NaN becomes null, which no reader accepts: a NaN in a dump stands out
}

json JsonValues::writeVec2(const glm::vec2& value) {
  return json::array({writeFloat(value.x), writeFloat(value.y)});
}

json JsonValues::writeVec3(const glm::vec3& value) {
  return json::array({writeFloat(value.x), writeFloat(value.y), writeFloat(value.z)});
}

// Uses the array form of readRotation, so a rotation given as a quaternion is written back as
// angles.
json JsonValues::writeRotation(const glm::quat& value) {
  return writeVec3(math::eulerAngles(value));
}

json JsonValues::writeColor(const Color& value) {
  return json::array(
      {writeFloat(value.r), writeFloat(value.g), writeFloat(value.b), writeFloat(value.a)});
}

json JsonValues::writeGradient(const Gradient& value) {
  json colorKeys = json::array();
  // A braced list made up of pairs that start with a string becomes a JSON object, so each push
  // adds one object and not nested arrays.
  for (const GradientColorKey& key : value.colorKeys())
    colorKeys.push_back({{"time", writeFloat(key.time)}, {"color", writeColor(key.color)}});
  json alphaKeys = json::array();
  for (const GradientAlphaKey& key : value.alphaKeys())
    alphaKeys.push_back({{"time", writeFloat(key.time)}, {"alpha", writeFloat(key.alpha)}});
  return {{"colorKeys", colorKeys}, {"alphaKeys", alphaKeys}};
}

json JsonValues::writeCurve(const Curve& value) {
  json keys = json::array();
  for (const Keyframe& key : value.keys())
    keys.push_back({{"time", writeFloat(key.time)},
                    {"value", writeFloat(key.value)},
                    {"inTangent", writeFloat(key.inTangent)},
                    {"outTangent", writeFloat(key.outTangent)}});
  return {{"keys", keys}};
}

}  // namespace orbek
