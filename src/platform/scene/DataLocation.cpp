/*
 * Joins the known parts of a location into one message.
 */
#include "platform/scene/DataLocation.h"

namespace orbek {

std::string DataLocation::describe(const std::string& what) const {
  std::string where;
  // The comma depends on what is already in where, so object "Menu" and field "x" without a
  // component give: object 'Menu', field 'x'.
  auto add = [&where](const char* label, const std::string& value) {
    if (value.empty())
      return;
    where += (where.empty() ? "" : ", ") + std::string(label) + " '" + value + "'";
  };
  add("object", object);
  add("component", component);
  add("field", field);
  std::string message = file + ": " + (where.empty() ? "" : where + ": ") + what;
  if (!via.empty())
    message += " (" + via + ")";
  return message;
}

}  // namespace orbek
