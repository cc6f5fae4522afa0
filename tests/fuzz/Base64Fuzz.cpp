// Base64 of stored values: any text decodes to a value or an error (never both, never a
// crash), every value decoded encodes back to text that decodes to it again, and any bytes
// encode and decode unchanged.
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

#include "FuzzBody.h"
#include "platform/core/Base64.h"

namespace orbek::fuzz {

const char* const kBodyName = "base64";

namespace {

void checkDecoding(std::string_view text) {
  const auto decoded = Base64::decode(text);
  if (!decoded.ok()) {
    if (!decoded.value.empty() || decoded.error->position > text.size())
      fail("an error came with a value or outside the text");
    return;
  }
  const auto again = Base64::decode(Base64::encode(decoded.value));
  if (!again.ok() || again.value != decoded.value)
    fail("a decoded value did not survive encoding");

  const auto floats = Base64::decodeFloats(text);
  if (floats.ok() != (decoded.value.size() % 4 == 0))
    fail("floats were decoded from a byte count that is not a multiple of 4, or refused");
  if (floats.ok() && floats.value.size() * 4 != decoded.value.size())
    fail("floats do not match the decoded bytes");
}

void checkEncoding(std::string_view bytes) {
  const std::span<const uint8_t> raw(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  const auto decoded = Base64::decode(Base64::encode(raw));
  if (!decoded.ok() ||
      !std::equal(decoded.value.begin(), decoded.value.end(), raw.begin(), raw.end()))
    fail("bytes did not survive encoding");

  std::vector<float> values(bytes.size() / 4);
  if (!values.empty())
    std::memcpy(values.data(), bytes.data(), values.size() * 4);
  const auto floats = Base64::decodeFloats(Base64::encodeFloats(values));
  if (!floats.ok() || floats.value.size() != values.size() ||
      (!values.empty() && std::memcmp(floats.value.data(), values.data(), values.size() * 4) != 0))
    fail("floats did not survive encoding bit for bit");
}

}  // namespace

void runBody(std::string_view bytes) {
  checkDecoding(bytes);
  checkEncoding(bytes);
}

}  // namespace orbek::fuzz
