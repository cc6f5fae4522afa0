#include "platform/scene/SceneFile.h"

#include <algorithm>

#include "platform/core/FileRead.h"
#include "platform/core/JsonDuplicateKeys.h"
#include "platform/scene/SceneManager.h"

namespace orbek {
namespace {

// nlohmann's message without its own prefix and position: "[json.exception.parse_error.101]
// parse error at line 1, column 2: syntax error ..." gives "syntax error ...".
std::string parseErrorReason(const std::string& message) {
  const size_t start = message.find("parse error");
  if (start == std::string::npos)
    return message;
  const size_t colon = message.find(": ", start);
  return colon == std::string::npos ? message : message.substr(colon + 2);
}

// nlohmann's message without its "[json.exception.x.n] " prefix.
std::string withoutPrefix(const std::string& message) {
  const size_t end = message.find("] ");
  return end == std::string::npos ? message : message.substr(end + 2);
}

// Thrown from the parser's callback to stop at the first level past the cap.
struct NestedTooDeep {};

}  // namespace

SceneFile::Position SceneFile::positionOf(std::string_view text, size_t bytesRead) {
  const size_t offending = std::min(bytesRead == 0 ? 0 : bytesRead - 1, text.size());
  const std::string_view before = text.substr(0, offending);
  const size_t line = 1 + static_cast<size_t>(std::count(before.begin(), before.end(), '\n'));
  const size_t lastNewline = before.rfind('\n');
  const size_t lineStart = lastNewline == std::string_view::npos ? 0 : lastNewline + 1;
  return {line, offending - lineStart + 1};
}

std::shared_ptr<const SceneFile> SceneFile::parse(std::string_view text, std::string path,
                                                  size_t maxNesting) {
  auto refuse = [&path, text](size_t bytesRead, const std::string& reason) {
    const Position at = positionOf(text, bytesRead);
    return SceneLoadError(path + ":" + std::to_string(at.line) + ":" + std::to_string(at.column) +
                          ": malformed JSON: " + reason);
  };
  try {
    // `depth` counts the containers around the one that opens.
    const nlohmann::json::parser_callback_t boundNesting =
        [maxNesting](int depth, nlohmann::json::parse_event_t event, nlohmann::json&) {
          const bool opens = event == nlohmann::json::parse_event_t::object_start ||
                             event == nlohmann::json::parse_event_t::array_start;
          if (opens && static_cast<size_t>(depth) >= maxNesting)
            throw NestedTooDeep{};
          return true;
        };
    std::vector<JsonDuplicateKeys::Duplicate> duplicates;
    nlohmann::json root =
        JsonDuplicateKeys::parse(text, boundNesting, /*ignoreComments=*/true, duplicates);
    // Which of two values was meant cannot be known: the file is refused, not half-read.
    if (!duplicates.empty()) {
      const JsonDuplicateKeys::Duplicate& first = duplicates.front();
      throw SceneLoadError(path + ":" + std::to_string(first.line) + ":" +
                           std::to_string(first.column) + ": malformed JSON: key " +
                           nlohmann::json(first.key).dump() + " given twice in one object");
    }
    return std::make_shared<const SceneFile>(std::move(path), std::move(root));
  } catch (const NestedTooDeep&) {
    throw SceneLoadError(path + ": malformed JSON: nested deeper than " +
                         std::to_string(maxNesting) + " levels");
  } catch (const nlohmann::json::parse_error& e) {
    throw refuse(e.byte, parseErrorReason(e.what()));
  } catch (const nlohmann::json::exception& e) {
    // A number too large for a double ("1e500") is valid JSON text that no value can hold;
    // nlohmann names the literal but not its place, so the first one in the text is named.
    const std::string reason = withoutPrefix(e.what());
    const size_t quote = reason.find('\'');
    const std::string literal = quote == std::string::npos
                                    ? std::string()
                                    : reason.substr(quote + 1, reason.size() - quote - 2);
    const size_t found = literal.empty() ? std::string_view::npos : text.find(literal);
    if (found == std::string_view::npos)
      throw SceneLoadError(path + ": malformed JSON: " + reason);
    throw refuse(found + 1, reason);
  }
}

std::shared_ptr<const SceneFile> SceneFile::read(const std::filesystem::path& file,
                                                 std::uintmax_t maxBytes) {
  FileReadResult read = FileRead::regular(file, maxBytes);
  if (!read)
    throw SceneLoadError(read.problem);
  return parse(*read.content, file.string());
}

}  // namespace orbek
