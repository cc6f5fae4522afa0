#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/scene/Argument.h"
#include "platform/scene/FieldInfo.h"
#include "platform/scene/OperationInfo.h"

namespace orbek {

class Component;
template <class T>
class TypeBuilder;

// What reflection knows of a type: its fields and bindable operations by name and, for a
// component, how to make one and how to reach it from a Component. Built once by the type's
// static reflect function (see TypeBuilder) and then read only.
class TypeInfo {
 public:
  TypeInfo(std::string name, std::type_index type) : name_(std::move(name)), type_(type) {}
  TypeInfo(const TypeInfo&) = delete;
  TypeInfo& operator=(const TypeInfo&) = delete;

  const std::string& name() const { return name_; }
  std::type_index type() const { return type_; }

  const std::vector<FieldInfo>& fields() const { return fields_; }
  const FieldInfo* field(std::string_view name) const;
  const std::vector<OperationInfo>& operations() const { return operations_; }
  const OperationInfo* operation(std::string_view name) const;

  // Components only.
  bool isComponent() const { return static_cast<bool>(ownerOf_); }
  bool canCreate() const { return static_cast<bool>(factory_); }
  bool allowsMultiple() const { return allowsMultiple_; }
  std::unique_ptr<Component> create() const;
  // The component as this type (the owner address its fields take), or nullptr when it is not
  // one (a subclass is one).
  void* ownerOf(Component& component) const;
  bool isInstance(const Component& component) const;

  // Calls operation `name` on `component`; throws ReflectionError for an unknown operation, an
  // argument of the wrong kind, or a component that is not of this type.
  void invoke(Component& component, std::string_view name, const Argument& argument = {}) const;
  // The checks of invoke without the call (bound actions check when they are bound).
  const OperationInfo& checkCall(std::string_view name, ArgumentKind argument) const;

 private:
  template <class T>
  friend class TypeBuilder;
  friend class ComponentRegistry;

  std::string name_;
  std::type_index type_;
  std::vector<FieldInfo> fields_;
  std::vector<OperationInfo> operations_;
  std::function<std::unique_ptr<Component>()> factory_;
  std::function<void*(Component&)> ownerOf_;
  bool allowsMultiple_ = true;
};

}  // namespace orbek
