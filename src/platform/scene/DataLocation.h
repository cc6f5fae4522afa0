#pragma once

#include <string>

namespace orbek {

// Where in scene data something is wrong, for the refusal message:
//   "<file>: object '<path>', component '<type>', field '<field>': <what> (<via>)"
// with the parts that are unknown left out. `via` tells where a template was instantiated.
struct DataLocation {
  std::string file;
  std::string object;
  std::string component;
  std::string field;
  std::string via;

  std::string describe(const std::string& what) const;
};

}  // namespace orbek
