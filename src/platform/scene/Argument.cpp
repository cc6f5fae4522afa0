/*
 * Maps each argument kind to a fixed static string.
 */
#include "platform/scene/Argument.h"

namespace orbek {

const char* Argument::kindName(ArgumentKind kind) {
  switch (kind) {
    case ArgumentKind::None:
      return "no argument";
    case ArgumentKind::Bool:
      return "bool";
    case ArgumentKind::Int:
      return "int";
    case ArgumentKind::Float:
      return "float";
    case ArgumentKind::String:
      return "string";
  }
  // Reached only when a value outside the enumerators was cast to ArgumentKind.
  return "?";
}

}  // namespace orbek
