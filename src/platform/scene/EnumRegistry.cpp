#include "platform/scene/EnumRegistry.h"

#include <map>
#include <memory>
#include <stdexcept>

namespace orbek {
namespace {

// Tables are kept by pointer so that a Table* handed out stays valid while others are added.
std::map<std::type_index, std::unique_ptr<EnumRegistry::Table>>& tables() {
  static std::map<std::type_index, std::unique_ptr<EnumRegistry::Table>> all;
  return all;
}

}  // namespace

void EnumRegistry::resetClassState() {
  clear();
}

std::optional<int64_t> EnumRegistry::Table::valueOf(const std::string& member) const {
  for (const auto& [name, value] : members)
    if (name == member)
      return value;
  return std::nullopt;
}

const std::string* EnumRegistry::Table::nameOf(int64_t value) const {
  for (const auto& [name, v] : members)
    if (v == value)
      return &name;
  return nullptr;
}

std::string EnumRegistry::Table::memberList() const {
  std::string list;
  for (const auto& member : members)
    list += (list.empty() ? "" : ", ") + member.first;
  return list;
}

void EnumRegistry::insert(std::type_index type, Table table) {
  auto& all = tables();
  auto found = all.find(type);
  if (found != all.end()) {
    // Registering again (every test registers what it uses) is fine if nothing changes.
    if (found->second->name != table.name || found->second->members != table.members)
      throw std::logic_error("enumeration '" + table.name + "' registered twice differently");
    return;
  }
  all.emplace(type, std::make_unique<Table>(std::move(table)));
}

const EnumRegistry::Table* EnumRegistry::find(std::type_index type) {
  auto& all = tables();
  auto found = all.find(type);
  return found == all.end() ? nullptr : found->second.get();
}

void EnumRegistry::clear() {
  tables().clear();
}

}  // namespace orbek
