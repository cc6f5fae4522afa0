/*
 * Turns JSON values into C++ fields and back, with the conversion picked at compile time from the
 * field's type. The codecs hold no state: plain values go through JsonValues, references through
 * ReferenceCodec and the resolver handed down from the caller, and an array calls the codec of its
 * element type, which may be an array again. Failures leave as FieldError, gaining an index at
 * each array level they pass. Reading an enumeration depends on its table being in EnumRegistry
 * beforehand. A trait at the end works out from the codecs which types may be declared required.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <nlohmann/json.hpp>

#include "platform/core/Color.h"
#include "platform/core/Curve.h"
#include "platform/core/Gradient.h"
#include "platform/scene/ActionList.h"
#include "platform/scene/EnumRegistry.h"
#include "platform/scene/FieldError.h"
#include "platform/scene/JsonValues.h"
#include "platform/scene/ReferenceCodec.h"
#include "platform/scene/ReferenceResolver.h"
#include "platform/scene/TemplateRef.h"

namespace orbek {

class Component;
class Node;
class SceneObject;
class TypeInfo;

// How one C++ field type is read from and written to scene data. Each kind provides
//   static std::string kind();                                       for messages
//   static void read(const nlohmann::json&, T&, ReferenceResolver&); throws FieldError
//   static nlohmann::json write(const T&);
// and references also
//   static bool isNull(const T&);                                    a required one is unset
// A module with a kind of its own (an asset by name) specialises FieldCodec for it.
template <class T, class Enable = void>
struct FieldCodec;  // not defined: the type is not a field kind of scene data

// The registered name of a component type, for messages ("component 'CrashObj'").
std::string componentKindName(const std::type_info& type);

template <>
struct FieldCodec<bool> {
  static std::string kind() { return "bool"; }
  // The assignment happens only once the reader has returned, so a value that throws leaves the
  // field as it was. The other single-line reads below behave the same way.
  static void read(const nlohmann::json& j, bool& v, ReferenceResolver&) {
    v = JsonValues::readBool(j);
  }
  static nlohmann::json write(bool v) { return v; }
};

template <>
struct FieldCodec<int32_t> {
  static std::string kind() { return "int"; }
  static void read(const nlohmann::json& j, int32_t& v, ReferenceResolver&) {
    v = JsonValues::readInt(j);
  }
  static nlohmann::json write(int32_t v) { return v; }
};

template <>
struct FieldCodec<uint32_t> {
  static std::string kind() { return "unsigned int"; }
  static void read(const nlohmann::json& j, uint32_t& v, ReferenceResolver&) {
    v = JsonValues::readUInt(j);
  }
  static nlohmann::json write(uint32_t v) { return v; }
};

template <>
struct FieldCodec<float> {
  static std::string kind() { return "float"; }
  static void read(const nlohmann::json& j, float& v, ReferenceResolver&) {
    v = JsonValues::readFloat(j);
  }
  static nlohmann::json write(float v) { return JsonValues::writeFloat(v); }
};

template <>
struct FieldCodec<std::string> {
  static std::string kind() { return "string"; }
  static void read(const nlohmann::json& j, std::string& v, ReferenceResolver&) {
    v = JsonValues::readString(j);
  }
  static nlohmann::json write(const std::string& v) { return v; }
};

// A single character (an area's letter in a pattern): a string of one ASCII character.
template <>
struct FieldCodec<char> {
  static std::string kind() { return "character"; }
  static void read(const nlohmann::json& j, char& v, ReferenceResolver&) {
    const std::string text = JsonValues::readString(j);
    // The size is counted in bytes, so an empty string and a UTF-8 letter such as "é" (two bytes)
    // both fail it. The cast matters where char is signed: a byte of 0x80 or more would be
    // negative there and pass the comparison.
    if (text.size() != 1 || static_cast<unsigned char>(text[0]) >= 0x80)
      throw FieldError("wrong value: expected one character, got \"" + text + "\"");
    v = text[0];
  }
  // Built as a string on purpose: the JSON library takes a bare char as an integer, so 'A' would
  // be written as 65 and not as the text that read expects.
  static nlohmann::json write(char v) { return std::string(1, v); }
};

template <>
struct FieldCodec<glm::vec2> {
  static std::string kind() { return "2-vector"; }
  static void read(const nlohmann::json& j, glm::vec2& v, ReferenceResolver&) {
    v = JsonValues::readVec2(j);
  }
  static nlohmann::json write(const glm::vec2& v) { return JsonValues::writeVec2(v); }
};

template <>
struct FieldCodec<glm::vec3> {
  static std::string kind() { return "3-vector"; }
  static void read(const nlohmann::json& j, glm::vec3& v, ReferenceResolver&) {
    v = JsonValues::readVec3(j);
  }
  static nlohmann::json write(const glm::vec3& v) { return JsonValues::writeVec3(v); }
};

template <>
struct FieldCodec<glm::quat> {
  static std::string kind() { return "rotation"; }
  static void read(const nlohmann::json& j, glm::quat& v, ReferenceResolver&) {
    v = JsonValues::readRotation(j);
  }
  static nlohmann::json write(const glm::quat& v) { return JsonValues::writeRotation(v); }
};

template <>
struct FieldCodec<Color> {
  static std::string kind() { return "colour"; }
  static void read(const nlohmann::json& j, Color& v, ReferenceResolver&) {
    v = JsonValues::readColor(j);
  }
  static nlohmann::json write(const Color& v) { return JsonValues::writeColor(v); }
};

template <>
struct FieldCodec<Gradient> {
  static std::string kind() { return "gradient"; }
  static void read(const nlohmann::json& j, Gradient& v, ReferenceResolver&) {
    v = JsonValues::readGradient(j);
  }
  static nlohmann::json write(const Gradient& v) { return JsonValues::writeGradient(v); }
};

template <>
struct FieldCodec<Curve> {
  static std::string kind() { return "curve"; }
  static void read(const nlohmann::json& j, Curve& v, ReferenceResolver&) {
    v = JsonValues::readCurve(j);
  }
  static nlohmann::json write(const Curve& v) { return JsonValues::writeCurve(v); }
};

// Enumerations: a member's name or its value (see EnumRegistry); written by name.
template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
  // For read only, which cannot go on without a table. kind() and write() look the table up
  // themselves, since they have an answer without one.
  static const EnumRegistry::Table& table() {
    const EnumRegistry::Table* t = EnumRegistry::find<E>();
    if (!t)
      throw FieldError("enumeration type not registered");
    return *t;
  }
  // Must not throw for an unregistered type, because it is called while error messages are being
  // put together; the name is just left out then.
  static std::string kind() {
    const EnumRegistry::Table* t = EnumRegistry::find<E>();
    return "enumeration" + (t ? " " + t->name : std::string());
  }
  static void read(const nlohmann::json& j, E& v, ReferenceResolver&) {
    const EnumRegistry::Table& t = table();
    std::optional<int64_t> value;
    if (j.is_string()) {
      value = t.valueOf(j.get_ref<const std::string&>());
    } else if (j.is_number_integer()) {
      // A number counts only if some member has that value: with members 0 and 1, a 1 is taken and
      // a 7 leaves `value` empty, to be refused below.
      const int64_t n = j.get<int64_t>();
      if (t.nameOf(n))
        value = n;
    } else {
      // A number with a fraction part, even 1.0, is not an integer to the JSON library and ends up
      // here, as do null, booleans, arrays and objects.
      JsonValues::wrongType(kind() + " (" + t.memberList() + ")", j);
    }
    if (!value)
      throw FieldError("unknown member " + JsonValues::describe(j) + " of " + kind() + " (" +
                       t.memberList() + ")");
    v = static_cast<E>(*value);
  }
  // Where two members share a value, the first one registered is written, so a field read by the
  // second name comes back under the first with the same value. A value without a name is written
  // as its number, which read accepts only once a member with that value is registered.
  static nlohmann::json write(E v) {
    const auto n = static_cast<int64_t>(v);
    const EnumRegistry::Table* t = EnumRegistry::find<E>();
    const std::string* name = t ? t->nameOf(n) : nullptr;
    return name ? nlohmann::json(*name) : nlohmann::json(n);
  }
};

template <>
struct FieldCodec<SceneObject*> {
  static std::string kind() { return "scene object reference"; }
  static void read(const nlohmann::json& j, SceneObject*& v, ReferenceResolver& r) {
    v = ReferenceCodec::readObject(j, r);
  }
  static nlohmann::json write(const SceneObject* v) { return ReferenceCodec::writeObject(v); }
  // Having this function is what makes the type a reference kind for IsReferenceKind; a codec
  // without it cannot be declared required.
  static bool isNull(const SceneObject* v) { return v == nullptr; }
};

template <>
struct FieldCodec<Node*> {
  static std::string kind() { return "node reference"; }
  static void read(const nlohmann::json& j, Node*& v, ReferenceResolver& r) {
    v = ReferenceCodec::readNode(j, r);
  }
  static nlohmann::json write(const Node* v) { return ReferenceCodec::writeNode(v); }
  static bool isNull(const Node* v) { return v == nullptr; }
};

// A component of a given type (a plain Component* needs the type named in the data).
template <class C>
struct FieldCodec<C*, std::enable_if_t<std::is_base_of_v<Component, C>>> {
  // C must be a complete type wherever this codec is used: typeid, the base class test and
  // dynamic_cast all need its definition.
  static std::string kind() { return componentKindName(typeid(C)) + " reference"; }
  static void read(const nlohmann::json& j, C*& v, ReferenceResolver& r) {
    // Packs all that depends on C into a name, a test and a flag, so that readComponent need not
    // be a template. For plain Component the test accepts every component.
    const ReferenceCodec::Wanted wanted{
        componentKindName(typeid(C)),
        [](Component& c) {
          if constexpr (std::is_same_v<C, Component>)
            return true;
          else
            return dynamic_cast<C*>(&c) != nullptr;
        },
        std::is_same_v<C, Component>};
    // A null result stays null through the cast.
    v = dynamic_cast<C*>(ReferenceCodec::readComponent(j, r, wanted));
  }
  static nlohmann::json write(const C* v) { return ReferenceCodec::writeComponent(v); }
  static bool isNull(const C* v) { return v == nullptr; }
};

template <>
struct FieldCodec<TemplateRef> {
  static std::string kind() { return "template"; }
  static void read(const nlohmann::json& j, TemplateRef& v, ReferenceResolver& r) {
    // Null means no template, and write turns an empty name back into null, so an unset field
    // survives a round trip.
    if (j.is_null()) {
      v.name.clear();
      return;
    }
    if (!j.is_string())
      JsonValues::wrongType("template name", j);
    // Checked before the assignment, so a name refused with an exception does not replace the old
    // one.
    r.checkTemplate(j.get_ref<const std::string&>());
    v.name = j.get<std::string>();
  }
  static nlohmann::json write(const TemplateRef& v) {
    return v.empty() ? nlohmann::json(nullptr) : nlohmann::json(v.name);
  }
  static bool isNull(const TemplateRef& v) { return v.empty(); }
};

template <>
struct FieldCodec<ActionList> {
  static std::string kind() { return "action list"; }
  static void read(const nlohmann::json& j, ActionList& v, ReferenceResolver& r) {
    v = ActionList::read(j, r);
  }
  static nlohmann::json write(const ActionList& v) { return v.toJson(); }
};

// Arrays of any kind; read whole (the data's array replaces the field's).
template <class T>
struct FieldCodec<std::vector<T>> {
  static std::string kind() {
    // Appended rather than joined with operator+: gcc 12's optimiser reports a false overflow
    // in the inlined join of a literal and a temporary.
    std::string named = "array of ";
    // Nested arrays read naturally: a vector of vectors of int gives "array of array of int".
    named += FieldCodec<T>::kind();
    return named;
  }
  static void read(const nlohmann::json& j, std::vector<T>& v, ReferenceResolver& r) {
    if (!j.is_array())
      JsonValues::wrongType(kind(), j);
    // Filled on the side and moved in at the end, so a bad element halfway leaves the field's
    // former contents whole.
    std::vector<T> made;
    made.reserve(j.size());
    for (size_t i = 0; i < j.size(); ++i) {
      // The braces zero plain values and pointers, so a codec never sees an uninitialised element.
      T element{};
      try {
        FieldCodec<T>::read(j[i], element, r);
      } catch (const FieldError& e) {
        // Positions grow from the inside out: an error at index 2 of the inner array at index 1 is
        // thrown as "[2]" and leaves here as "[1][2]".
        throw e.within("[" + std::to_string(i) + "]");
      }
      made.push_back(std::move(element));
    }
    v = std::move(made);
  }
  static nlohmann::json write(const std::vector<T>& v) {
    // Started explicitly as an array, since a default JSON value is null: an empty vector has to
    // be written as [] for read to accept it.
    nlohmann::json list = nlohmann::json::array();
    for (const auto& element : v)
      list.push_back(FieldCodec<T>::write(element));
    return list;
  }
};

// Whether a field of type T can be declared required: references and arrays of them.
template <class T>
struct IsReferenceKind {
  // True when the call to isNull compiles for T; it is never executed. Numbers, enumerations and
  // action lists have no isNull and give false.
  static constexpr bool value = requires(const T& v) { FieldCodec<T>::isNull(v); };
};
// An array takes its element's answer, through any depth of nesting: an array of Node* qualifies,
// an array of float does not. The array codec itself has no isNull, so emptiness has to be tested
// on the elements.
template <class T>
struct IsReferenceKind<std::vector<T>> : IsReferenceKind<T> {};

}  // namespace orbek
