#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace orbek {

// Parses JSON text as nlohmann::json::parse does, and notes each key given twice in one
// object, with where it stands: nlohmann keeps the last of them without a word, so a
// hand-edited file could lose a value unseen.
class JsonDuplicateKeys {
 public:
  struct Duplicate {
    std::string key;
    // 1-based line and column of the repeated key's closing quote.
    size_t line = 1;
    size_t column = 1;
  };

  // Throws what nlohmann::json::parse throws; `callback` (may be empty) sees every event as
  // it would there.
  static nlohmann::json parse(std::string_view text,
                              const nlohmann::json::parser_callback_t& callback,
                              bool ignoreComments, std::vector<Duplicate>& duplicates);
};

}  // namespace orbek
