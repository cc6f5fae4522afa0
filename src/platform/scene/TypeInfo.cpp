/*
 * Finds a type's fields and operations by name and calls operations on components through the
 * type-erased functions kept in its entries. The lookups answer nullptr for an unknown name,
 * whereas checkCall and invoke throw.
 */
#include "platform/scene/TypeInfo.h"

#include "platform/scene/Component.h"
#include "platform/scene/FieldCodec.h"
#include "platform/scene/ReflectionError.h"

namespace orbek {

// The pointer goes into fields_, so it holds only once no more fields are being added.
const FieldInfo* TypeInfo::field(std::string_view name) const {
  for (const FieldInfo& f : fields_)
    if (f.name == name)
      return &f;
  return nullptr;
}

const OperationInfo* TypeInfo::operation(std::string_view name) const {
  for (const OperationInfo& op : operations_)
    if (op.name == name)
      return &op;
  return nullptr;
}

std::unique_ptr<Component> TypeInfo::create() const {
  return factory_ ? factory_() : nullptr;
}

void* TypeInfo::ownerOf(Component& component) const {
  return ownerOf_ ? ownerOf_(component) : nullptr;
}

bool TypeInfo::isInstance(const Component& component) const {
  // The cast only satisfies ownerOf's signature; the result is just compared with nullptr.
  return ownerOf(const_cast<Component&>(component)) != nullptr;
}

const OperationInfo& TypeInfo::checkCall(std::string_view name, ArgumentKind argument) const {
  const OperationInfo* op = operation(name);
  if (!op)
    throw ReflectionError("no operation '" + std::string(name) + "' on " + name_);
  // Kinds must match exactly: an Int argument for a Float operation is refused, not converted.
  if (op->argument != argument)
    throw ReflectionError("operation '" + name_ + "." + op->name + "' takes " +
                          Argument::kindName(op->argument) + ", got " +
                          Argument::kindName(argument));
  return *op;
}

void TypeInfo::invoke(Component& component, std::string_view name, const Argument& argument) const {
  const OperationInfo& op = checkCall(name, argument.kind());
  void* owner = ownerOf(component);
  // op.call casts this untyped address without a check of its own, so a wrong component has to
  // stop here.
  if (!owner)
    throw ReflectionError("cannot call '" + name_ + "." + op.name +
                          "': " + componentKindName(typeid(component)) + " is not a " + name_);
  op.call(owner, argument);
}

}  // namespace orbek
