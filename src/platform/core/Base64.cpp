/*
 * Converts bytes and floats to base64 text and back. Encoding works directly on groups of three
 * bytes; decoding feeds every non-whitespace character to a Decoder, which gathers four of them
 * before it emits bytes. Its finish must follow the last character, since only there does an
 * incomplete group show. The float functions add a fixed byte order on top of the byte functions.
 */
#include "platform/core/Base64.h"

#include <algorithm>
#include <array>
#include <bit>

namespace orbek {
namespace {

constexpr std::string_view kAlphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr char kPadding = '=';
constexpr int8_t kNotInAlphabet = -1;

constexpr std::array<int8_t, 256> makeSextetTable() {
  std::array<int8_t, 256> table{};
  table.fill(kNotInAlphabet);
  for (size_t i = 0; i < kAlphabet.size(); ++i)
    table[static_cast<unsigned char>(kAlphabet[i])] = static_cast<int8_t>(i);
  return table;
}
constexpr std::array<int8_t, 256> kSextets = makeSextetTable();

bool isSkippedWhitespace(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

Base64Error failAt(size_t position, std::string reason) {
  return {position, std::move(reason)};
}

// Reads groups of four significant characters and emits their bytes.
class Decoder {
 public:
  // Returns the error for the character at `position`, if it is one.
  std::optional<Base64Error> take(char c, size_t position) {
    if (c == kPadding)
      return takePadding(position);
    // Padding closes the data even within a group: in "TQ=A" the A is refused here.
    if (padding_ > 0)
      return failAt(position, "data after padding");
    // Indexing by unsigned char keeps characters of 128 and above inside the table where char is
    // signed.
    const int8_t sextet = kSextets[static_cast<unsigned char>(c)];
    if (sextet == kNotInAlphabet)
      return failAt(position, "invalid character");
    group_ = (group_ << 6) | static_cast<uint32_t>(sextet);
    return advance();
  }

  std::optional<Base64Error> finish(size_t length) const {
    if (inGroup_ != 0)
      return failAt(length, "length is not a multiple of 4");
    return std::nullopt;
  }

  std::vector<uint8_t> bytes;

 private:
  // Padding counts as a character of its group, so a third "=" after "TQ==" meets an empty group
  // and is refused.
  std::optional<Base64Error> takePadding(size_t position) {
    // Only the last one or two characters of a group may be padding.
    if (inGroup_ < 2)
      return failAt(position, "misplaced padding");
    ++padding_;
    // Six zero bits keep the earlier bits where a full group has them: "TQ==" becomes 0x4D0000.
    group_ <<= 6;
    return advance();
  }

  std::optional<Base64Error> advance() {
    if (++inGroup_ < 4)
      return std::nullopt;
    const uint8_t three[3] = {static_cast<uint8_t>(group_ >> 16), static_cast<uint8_t>(group_ >> 8),
                              static_cast<uint8_t>(group_)};
    // Each padding character drops one trailing byte, so "TQ==" emits only 0x4D.
    bytes.insert(bytes.end(), three, three + (3 - padding_));
    inGroup_ = 0;
    group_ = 0;
    // A complete padded group ends the data; padding_ stays set so that more data is refused.
    return std::nullopt;
  }

  uint32_t group_ = 0;
  int inGroup_ = 0;
  int padding_ = 0;
};

}  // namespace

std::string Base64::encode(std::span<const uint8_t> bytes) {
  std::string text;
  // Dividing before multiplying rounds up to whole groups: 4 bytes give 6 / 3 * 4 = 8 characters.
  text.reserve((bytes.size() + 2) / 3 * 4);
  for (size_t i = 0; i < bytes.size(); i += 3) {
    const size_t count = std::min<size_t>(3, bytes.size() - i);
    // Absent bytes stay zero, so the single byte 0x4D yields the sextets 19 and 16, then two
    // padding characters.
    uint32_t group = uint32_t{bytes[i]} << 16;
    if (count > 1)
      group |= uint32_t{bytes[i + 1]} << 8;
    if (count > 2)
      group |= uint32_t{bytes[i + 2]};
    text += kAlphabet[(group >> 18) & 63];
    text += kAlphabet[(group >> 12) & 63];
    text += count > 1 ? kAlphabet[(group >> 6) & 63] : kPadding;
    text += count > 2 ? kAlphabet[group & 63] : kPadding;
  }
  return text;
}

Base64Result<std::vector<uint8_t>> Base64::decode(std::string_view text) {
  Decoder decoder;
  for (size_t i = 0; i < text.size(); ++i) {
    if (isSkippedWhitespace(text[i]))
      continue;
    // The index counts skipped whitespace too, so an error points into the text as the caller
    // passed it.
    if (auto error = decoder.take(text[i], i))
      return {{}, std::move(error)};
  }
  if (auto error = decoder.finish(text.size()))
    return {{}, std::move(error)};
  return {std::move(decoder.bytes), std::nullopt};
}

std::string Base64::encodeFloats(std::span<const float> values) {
  std::vector<uint8_t> bytes;
  bytes.reserve(values.size() * 4);
  for (float value : values) {
    const uint32_t bits = std::bit_cast<uint32_t>(value);
    // Shifting the value instead of copying its memory puts the lowest byte first on any machine:
    // 1.0f, 0x3F800000, is stored as 00 00 80 3F.
    for (int shift = 0; shift < 32; shift += 8)
      bytes.push_back(static_cast<uint8_t>(bits >> shift));
  }
  return encode(bytes);
}

Base64Result<std::vector<float>> Base64::decodeFloats(std::string_view text) {
  auto decoded = decode(text);
  if (!decoded.ok())
    return {{}, std::move(decoded.error)};
  const std::vector<uint8_t>& bytes = decoded.value;
  // Valid base64 can still hold, say, 5 bytes; refusing them here also keeps bytes[i + k] below
  // within range.
  if (bytes.size() % 4 != 0)
    return {{}, failAt(text.size(), std::to_string(bytes.size()) + " bytes are not whole floats")};
  std::vector<float> values;
  values.reserve(bytes.size() / 4);
  for (size_t i = 0; i < bytes.size(); i += 4) {
    uint32_t bits = 0;
    for (int k = 0; k < 4; ++k)
      bits |= uint32_t{bytes[i + k]} << (8 * k);
    values.push_back(std::bit_cast<float>(bits));
  }
  return {std::move(values), std::nullopt};
}

}  // namespace orbek
