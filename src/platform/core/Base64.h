#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace orbek {

// Why a text is not base64: the offset of the first offending character in the text (the
// text's length when the text ends too early) and a short reason.
struct Base64Error {
  size_t position = 0;
  std::string reason;
};

// A decoded value, or the error that stopped the decoding (then the value is empty).
template <typename T>
struct Base64Result {
  T value{};
  std::optional<Base64Error> error;

  bool ok() const { return !error.has_value(); }
};

// Standard base64 (RFC 4648: the "+/" alphabet, "=" padding) for small stored values.
//
// Decoding is strict about what carries data and lenient about layout: spaces, tabs and line
// breaks anywhere are skipped (stored text may come back wrapped or with a trailing newline);
// everything else must be alphabet characters in groups of four, the last group padded with
// at most two "=", nothing but whitespace after the padding. The unused low bits of a padded
// group are ignored. Bad text gives an error, never a crash or a partial value.
class Base64 {
 public:
  static std::string encode(std::span<const uint8_t> bytes);
  static Base64Result<std::vector<uint8_t>> decode(std::string_view text);

  // Floats as IEEE 754 single precision in little-endian byte order, 4 bytes each, whatever
  // the machine's own byte order (the layout of stored rotations).
  static std::string encodeFloats(std::span<const float> values);
  // Also an error when the byte count is not a multiple of 4.
  static Base64Result<std::vector<float>> decodeFloats(std::string_view text);
};

}  // namespace orbek
