#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

namespace orbek {

// Names of enumeration members, so scene data can give a member by name or by value.
// Registered explicitly, like components, before the scenes that use them are loaded:
//   EnumRegistry::add<ClickMode>("ClickMode", {{"Finish", ClickMode::Finish}, ...});
// Class-wide state, reset between tests.
class EnumRegistry {
 public:
  struct Table {
    std::string name;
    std::vector<std::pair<std::string, int64_t>> members;

    std::optional<int64_t> valueOf(const std::string& member) const;
    const std::string* nameOf(int64_t value) const;
    // "Finish, CardBoard, none" for messages.
    std::string memberList() const;
  };

  template <class E>
  static void add(std::string name, std::initializer_list<std::pair<const char*, E>> members) {
    static_assert(std::is_enum_v<E>);
    Table table{std::move(name), {}};
    for (const auto& [member, value] : members)
      table.members.emplace_back(member, static_cast<int64_t>(value));
    insert(std::type_index(typeid(E)), std::move(table));
  }
  // The same for members whose names are made at run time (from the enumeration's own
  // naming function).
  template <class E>
  static void add(std::string name, const std::vector<std::pair<std::string, E>>& members) {
    static_assert(std::is_enum_v<E>);
    Table table{std::move(name), {}};
    for (const auto& [member, value] : members)
      table.members.emplace_back(member, static_cast<int64_t>(value));
    insert(std::type_index(typeid(E)), std::move(table));
  }

  template <class E>
  static const Table* find() {
    return find(std::type_index(typeid(E)));
  }
  static const Table* find(std::type_index type);
  static void clear();

  // Returns the class-wide state to how a fresh process has it; listed with the module's
  // other class-state resets so the test harness can start every test clean.
  static void resetClassState();

 private:
  static void insert(std::type_index type, Table table);
};

}  // namespace orbek
