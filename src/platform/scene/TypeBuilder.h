#pragma once

#include <charconv>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "platform/scene/FieldCodec.h"
#include "platform/scene/TypeInfo.h"

namespace orbek {

template <class T>
class TypeBuilder;

// A plain data type reflected like a component (a HUD cue, an entry of a spawner's list): a
// field of this type is a JSON object of its fields, and only the given ones change.
template <class T>
concept ReflectedStruct = !std::is_base_of_v<Component, T> && std::is_default_constructible_v<T> &&
                          requires(TypeBuilder<T> & builder) {
  T::reflect(builder);
};

template <ReflectedStruct T>
const TypeInfo& structTypeInfo();

template <class T>
struct IsVector : std::false_type {};
template <class T>
struct IsVector<std::vector<T>> : std::true_type {};

// The position of a missing required reference in `value`, if any (see FieldInfo).
template <class T>
std::optional<std::string> findMissingReference(const T& value, bool required) {
  if constexpr (requires { FieldCodec<T>::isNull(value); }) {
    if (required && FieldCodec<T>::isNull(value))
      return std::string();
  } else if constexpr (IsVector<T>::value) {
    for (size_t i = 0; i < value.size(); ++i)
      if (auto missing = findMissingReference(value[i], required)) {
        // Appended piece by piece: GCC 12 warns falsely (-Wrestrict) on "[" + std::string.
        std::string where(1, '[');
        where += std::to_string(i);
        where += ']';
        where += *missing;
        return where;
      }
  } else if constexpr (ReflectedStruct<T>) {
    for (const FieldInfo& field : structTypeInfo<T>().fields())
      if (auto missing = field.findMissing(&value, field.required))
        return "." + field.name + *missing;
  }
  return std::nullopt;
}

// Declares the fields and operations of a type, once, in the type's static reflect function:
//
//   static void reflect(TypeBuilder<SimpleGun>& t) {
//     t.field("DistWork", &SimpleGun::DistWork);
//     t.field("HeadMark", &SimpleGun::HeadMark).required();
//     t.field("max_T", &SimpleGun::max_T).range(0, kMaxSceneSteps);
//     t.operation("Fire", &SimpleGun::Fire);
//   }
//
// and, for a component, registered by name: ComponentRegistry::add<SimpleGun>("SimpleGun").
// A class whose base is reflected too starts with t.base<Base>().
template <class T>
class TypeBuilder {
 public:
  // Turns the owner address of the type being described into a T (identity, or a step from a
  // derived type to this base).
  using Upcast = std::function<T*(void*)>;

  TypeBuilder(TypeInfo& info, Upcast upcast) : info_(info), upcast_(std::move(upcast)) {}

  template <class M>
  class FieldDeclaration {
   public:
    FieldDeclaration(TypeInfo& info, size_t index) : info_(info), index_(index) {}
    // Scene data must set this reference (every element, for an array).
    FieldDeclaration& required() {
      FieldInfo& f = info_.fields_[index_];
      if (!f.referenceKind)
        throw std::logic_error("field '" + f.name + "' of " + info_.name() +
                               " is not a reference and cannot be required");
      f.required = true;
      return *this;
    }
    // Scene data must give a number from `lowest` to `highest` (a count, a size, a rate: a
    // value the game allocates, loops or divides by); anything else is refused at load with
    // the bound. For a float this also refuses "Infinity".
    FieldDeclaration& range(M lowest, M highest) {
      static_assert(std::is_arithmetic_v<M> && !std::is_same_v<M, bool>,
                    "only numbers have a range");
      FieldInfo& f = info_.fields_[index_];
      if (!(lowest <= highest))
        throw std::logic_error("field '" + f.name + "' of " + info_.name() + " has an empty range");
      f.range = shown(lowest) + " to " + shown(highest);
      f.read = [read = std::move(f.read), lowest, highest, bound = f.range](
                   void* owner, const nlohmann::json& value, ReferenceResolver& refs) {
        M given{};
        FieldCodec<M>::read(value, given, refs);
        if (!(given >= lowest && given <= highest))
          throw FieldError("out of range: expected " + bound + ", got " +
                           JsonValues::describe(value));
        read(owner, value, refs);
      };
      return *this;
    }

   private:
    // The shortest text that reads back as `number` ("0.01", not "0.009999999776482582").
    static std::string shown(M number) {
      char text[kShownNumberLength];
      const std::to_chars_result end = std::to_chars(text, text + sizeof text, number);
      return std::string(text, end.ptr);
    }
    static constexpr size_t kShownNumberLength = 32;

    TypeInfo& info_;
    size_t index_;
  };

  template <class M, class C>
  FieldDeclaration<M> field(std::string name, M C::*member) {
    static_assert(std::is_base_of_v<C, T>, "the field must be a member of this type");
    if (info_.field(name))
      throw std::logic_error("field '" + name + "' declared twice in " + info_.name());
    Upcast up = upcast_;
    FieldInfo f;
    f.name = std::move(name);
    f.kind = FieldCodec<M>::kind();
    f.referenceKind = IsReferenceKind<M>::value;
    f.read = [up, member](void* owner, const nlohmann::json& value, ReferenceResolver& refs) {
      FieldCodec<M>::read(value, up(owner)->*member, refs);
    };
    f.write = [up, member](const void* owner) {
      return FieldCodec<M>::write(up(const_cast<void*>(owner))->*member);
    };
    f.findMissing = [up, member](const void* owner, bool required) {
      return findMissingReference<M>(up(const_cast<void*>(owner))->*member, required);
    };
    info_.fields_.push_back(std::move(f));
    return FieldDeclaration<M>(info_, info_.fields_.size() - 1);
  }

  // An operation with no argument or one bool, int, float or string argument; a result is
  // dropped.
  template <class R, class C, class... A>
  void operation(std::string name, R (C::*function)(A...)) {
    addOperation<C, A...>(std::move(name), [function](C& self, auto&&... a) {
      (self.*function)(std::forward<decltype(a)>(a)...);
    });
  }
  template <class R, class C, class... A>
  void operation(std::string name, R (C::*function)(A...) const) {
    addOperation<C, A...>(std::move(name), [function](C& self, auto&&... a) {
      (self.*function)(std::forward<decltype(a)>(a)...);
    });
  }

  // Declares the fields and operations of a reflected base class as this type's own.
  template <class B>
  void base() {
    static_assert(std::is_base_of_v<B, T> && !std::is_same_v<B, T>);
    Upcast up = upcast_;
    TypeBuilder<B> builder(info_, [up](void* owner) -> B* { return static_cast<B*>(up(owner)); });
    B::reflect(builder);
  }

  // At most one component of this type per object (scene data with two is refused).
  void disallowMultiple() { info_.allowsMultiple_ = false; }

 private:
  template <class A>
  static constexpr ArgumentKind kindOf() {
    using D = std::decay_t<A>;
    if constexpr (std::is_same_v<D, bool>)
      return ArgumentKind::Bool;
    else if constexpr (std::is_same_v<D, int32_t>)
      return ArgumentKind::Int;
    else if constexpr (std::is_same_v<D, float>)
      return ArgumentKind::Float;
    else if constexpr (std::is_same_v<D, std::string>)
      return ArgumentKind::String;
    else
      static_assert(sizeof(A) == 0, "an operation takes bool, int32_t, float or std::string");
  }

  template <class A>
  static decltype(auto) argumentAs(const Argument& argument) {
    constexpr ArgumentKind kind = kindOf<A>();
    if constexpr (kind == ArgumentKind::Bool)
      return argument.asBool();
    else if constexpr (kind == ArgumentKind::Int)
      return argument.asInt();
    else if constexpr (kind == ArgumentKind::Float)
      return argument.asFloat();
    else
      return argument.asString();
  }

  template <class C, class... A, class Call>
  void addOperation(std::string name, Call call) {
    static_assert(std::is_base_of_v<C, T>, "the operation must be a member of this type");
    static_assert(sizeof...(A) <= 1, "an operation takes at most one argument");
    if (info_.operation(name))
      throw std::logic_error("operation '" + name + "' declared twice in " + info_.name());
    Upcast up = upcast_;
    OperationInfo op;
    op.name = std::move(name);
    if constexpr (sizeof...(A) == 1) {
      op.argument = (kindOf<A>(), ...);
      op.call = [up, call](void* owner, const Argument& argument) {
        call(static_cast<C&>(*up(owner)), argumentAs<A...>(argument));
      };
    } else {
      op.call = [up, call](void* owner, const Argument&) { call(static_cast<C&>(*up(owner))); };
    }
    info_.operations_.push_back(std::move(op));
  }

  TypeInfo& info_;
  Upcast upcast_;
};

// Calls T::reflect if T declares one for itself. A class that only inherits a base's reflect
// must declare its own (calling t.base<Base>()), or the base's fields would be lost silently.
template <class T>
void reflectInto(TypeBuilder<T>& builder) {
  if constexpr (requires { T::reflect(builder); })
    T::reflect(builder);
  else
    static_assert(
        !requires { &T::reflect; },
        "declare static void reflect(TypeBuilder<ThisClass>&) calling t.base<Base>()");
}

template <ReflectedStruct T>
const TypeInfo& structTypeInfo() {
  // Built on first use and never changed: a pure function of the code.
  static const std::unique_ptr<TypeInfo> info = [] {
    auto made = std::make_unique<TypeInfo>(typeid(T).name(), std::type_index(typeid(T)));
    TypeBuilder<T> builder(*made, [](void* owner) { return static_cast<T*>(owner); });
    T::reflect(builder);
    return made;
  }();
  return *info;
}

// Plain data types: a JSON object of their fields; fields it does not give keep their values.
template <ReflectedStruct T>
struct FieldCodec<T> {
  static std::string kind() { return "object of fields"; }
  static void read(const nlohmann::json& j, T& v, ReferenceResolver& r) {
    if (!j.is_object())
      JsonValues::wrongType(kind(), j);
    const TypeInfo& info = structTypeInfo<T>();
    for (const auto& item : j.items()) {
      const FieldInfo* field = info.field(item.key());
      if (!field)
        throw FieldError("unknown field", "." + item.key());
      try {
        field->read(&v, item.value(), r);
      } catch (const FieldError& e) {
        throw e.within("." + item.key());
      }
    }
  }
  static nlohmann::json write(const T& v) {
    nlohmann::json fields = nlohmann::json::object();
    for (const FieldInfo& field : structTypeInfo<T>().fields())
      fields[field.name] = field.write(&v);
    return fields;
  }
};

}  // namespace orbek
