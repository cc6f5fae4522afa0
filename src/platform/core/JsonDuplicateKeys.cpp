/*
 * Parses JSON through iterators that publish the read position to one variable in parse, and wraps
 * the caller's callback in one that uses it to place repeated keys. The parser reports a key once
 * its closing quote is read, before the colon, so the position is then just past the key.
 */
#include "platform/core/JsonDuplicateKeys.h"

#include <algorithm>
#include <iterator>
#include <unordered_set>

namespace orbek {
namespace {

// Walks the text for the parser and leaves behind how far it has read, so that a key event
// can be placed in the text (the parser's callback is not told where it is).
class CountingIterator {
 public:
  using iterator_category = std::input_iterator_tag;
  using value_type = char;
  using difference_type = std::ptrdiff_t;
  using pointer = const char*;
  using reference = const char&;

  // Leaves the shared position untouched, so building the end iterator does not move it.
  CountingIterator(const char* at, const char** reached) : at_(at), reached_(reached) {}
  reference operator*() const { return *at_; }
  CountingIterator& operator++() {
    *reached_ = ++at_;
    return *this;
  }
  CountingIterator operator++(int) {
    CountingIterator before = *this;
    ++*this;
    return before;
  }
  bool operator==(const CountingIterator& other) const { return at_ == other.at_; }
  bool operator!=(const CountingIterator& other) const { return at_ != other.at_; }

 private:
  const char* at_;
  const char** reached_;
};

JsonDuplicateKeys::Duplicate placed(std::string key, std::string_view before) {
  JsonDuplicateKeys::Duplicate found;
  found.key = std::move(key);
  found.line = 1 + static_cast<size_t>(std::count(before.begin(), before.end(), '\n'));
  const size_t lastNewline = before.rfind('\n');
  // Counts the bytes after the last newline, which gives the 1-based column of the closing quote:
  // {"a":1,"a":2} on one line gives 10 for the second key.
  found.column = before.size() - (lastNewline == std::string_view::npos ? 0 : lastNewline + 1);
  return found;
}

}  // namespace

nlohmann::json JsonDuplicateKeys::parse(std::string_view text,
                                        const nlohmann::json::parser_callback_t& callback,
                                        bool ignoreComments, std::vector<Duplicate>& duplicates) {
  const char* reached = text.data();
  // The keys seen so far in each object still open, the innermost last.
  std::vector<std::unordered_set<std::string>> open;
  const nlohmann::json::parser_callback_t watch =
      [&](int depth, nlohmann::json::parse_event_t event, nlohmann::json& parsed) {
        using Event = nlohmann::json::parse_event_t;
        if (event == Event::object_start) {
          open.emplace_back();
        } else if (event == Event::object_end && !open.empty()) {
          open.pop_back();
        } else if (event == Event::key && !open.empty()) {
          const std::string& key = parsed.get_ref<const std::string&>();
          // The first occurrence is not recorded, so a key given three times in one object yields
          // two entries.
          if (!open.back().insert(key).second)
            duplicates.push_back(
                placed(key, text.substr(0, static_cast<size_t>(reached - text.data()))));
        }
        // Without a caller's callback everything is kept; a duplicate is noted even when the
        // callback then drops it.
        return !callback || callback(depth, event, parsed);
      };
  // Malformed text throws; duplicates found before that stay in the caller's vector, which is
  // never cleared here.
  return nlohmann::json::parse(CountingIterator(text.data(), &reached),
                               CountingIterator(text.data() + text.size(), &reached), watch,
                               /*allow_exceptions=*/true, ignoreComments);
}

}  // namespace orbek
