/*
 * Checks Base64 in both directions, for raw bytes and for arrays of floats, along with the errors
 * that decoding reports. A decode result carries a value and an optional error; `ok()` must be
 * checked before either is used, and for the rejected texts the value stays empty. The float
 * functions sit on the same text format, so their tests cover byte order and the extra demand for
 * whole groups of four bytes.
 */
#include "platform/core/Base64.h"

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace orbek {
namespace {

std::vector<uint8_t> bytesOf(std::string_view text) {
  return {text.begin(), text.end()};
}

TEST(Base64, Rfc4648TestVectors) {
  const std::pair<const char*, const char*> vectors[] = {
      {"", ""},
      {"f", "Zg=="},
      {"fo", "Zm8="},
      {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="},
      {"fooba", "Zm9vYmE="},
      {"foobar", "Zm9vYmFy"},
  };
  for (const auto& [plain, encoded] : vectors) {
    SCOPED_TRACE(plain);
    EXPECT_EQ(Base64::encode(bytesOf(plain)), encoded);
    const auto decoded = Base64::decode(encoded);
    ASSERT_TRUE(decoded.ok());
    EXPECT_EQ(decoded.value, bytesOf(plain));
  }
}

TEST(Base64, RoundTripsEveryByteValueAtEveryPaddingLength) {
  std::vector<uint8_t> all;
  for (int i = 0; i < 256; ++i)
    all.push_back(static_cast<uint8_t>(255 - i));
  // The remainders by 3 decide the padding: 0 and 3 need none, 1 and 256 leave one byte over (two
  // '='), 2 and 254 leave two (one '=').
  for (size_t length : {size_t{0}, size_t{1}, size_t{2}, size_t{3}, size_t{254}, size_t{256}}) {
    const std::vector<uint8_t> bytes(all.begin(), all.begin() + length);
    const std::string text = Base64::encode(bytes);
    EXPECT_EQ(text.size() % 4, 0u);
    const auto decoded = Base64::decode(text);
    ASSERT_TRUE(decoded.ok()) << decoded.error->reason;
    EXPECT_EQ(decoded.value, bytes);
  }
  // Reaches the last two symbols of the alphabet: the bits 111110 111111 1111(00) are 62, 63 and
  // 60, giving '+', '/' and '8', then one '='.
  EXPECT_EQ(Base64::encode(std::vector<uint8_t>{0xfb, 0xff}), "+/8=");
}

TEST(Base64, SkipsWhitespace) {
  const auto decoded = Base64::decode(" Zm9v\r\n\tYmFy\n");
  ASSERT_TRUE(decoded.ok());
  EXPECT_EQ(decoded.value, bytesOf("foobar"));
  // Whitespace is skipped even inside the padding, and it does not count towards the multiple of
  // 4.
  EXPECT_TRUE(Base64::decode("Zg= =").ok());
}

using namespace std::literals;

// The text is a string_view built with `sv`, so the case with an embedded zero byte keeps its full
// length of 4. For a wrong length, `position` is the length of the text; otherwise it is the index
// of the offending byte.
struct BadText {
  std::string_view text;
  size_t position;
  const char* reason;
};

TEST(Base64, RejectsBadTextWithThePositionAndReason) {
  const BadText cases[] = {
      {"Zm9"sv, 3, "length is not a multiple of 4"},
      {"Zg="sv, 3, "length is not a multiple of 4"},
      {"Zm9vY"sv, 5, "length is not a multiple of 4"},
      {"Zm9v!mFy"sv, 4, "invalid character"},
      {"Zm9v-_Fy"sv, 4, "invalid character"},  // the URL-safe alphabet is not ours
      {"Zm9v\xc3\xa9mFy"sv, 4, "invalid character"},
      {"Zm\0v"sv, 2, "invalid character"},
      {"=Zg="sv, 0, "misplaced padding"},
      {"Z==="sv, 1, "misplaced padding"},
      {"Zg==="sv, 4, "misplaced padding"},
      {"Zg=a"sv, 3, "data after padding"},
      {"Zm8=Zm8="sv, 4, "data after padding"},
  };
  for (const BadText& c : cases) {
    SCOPED_TRACE(c.text);
    const auto decoded = Base64::decode(c.text);
    ASSERT_FALSE(decoded.ok());
    EXPECT_TRUE(decoded.value.empty());
    EXPECT_EQ(decoded.error->position, c.position);
    EXPECT_EQ(decoded.error->reason, c.reason);
  }
}

TEST(Base64, FloatsAreLittleEndianSinglePrecision) {
  // The identity rotation (x, y, z, w) = (0, 0, 0, 1): 1.0f is 0x3f800000.
  const float identity[] = {0.0f, 0.0f, 0.0f, 1.0f};
  // Twelve zero bytes give sixteen 'A's, then 00 00 80 gives "AACA" and 3f gives "Pw==". Sixteen
  // bytes make six groups of four characters, hence 24.
  const std::string text = Base64::encodeFloats(identity);
  EXPECT_EQ(text, "AAAAAAAAAAAAAAAAAACAPw==");
  EXPECT_EQ(text.size(), 24u);
  const auto decoded = Base64::decodeFloats(text);
  ASSERT_TRUE(decoded.ok());
  EXPECT_EQ(decoded.value, std::vector<float>(std::begin(identity), std::end(identity)));

  const float yaw90[] = {0.0f, std::sqrt(0.5f), 0.0f, std::sqrt(0.5f)};
  const auto back = Base64::decodeFloats(Base64::encodeFloats(yaw90));
  ASSERT_TRUE(back.ok());
  // Exact equality is right here, since the bits are carried over without any arithmetic.
  EXPECT_EQ(back.value, std::vector<float>(std::begin(yaw90), std::end(yaw90)));
}

TEST(Base64, FloatsNeedWholeFourByteGroups) {
  // Fifteen bytes are valid Base64, so the refusal comes from the float step: 15 is not a multiple
  // of 4.
  const auto fifteen = Base64::decodeFloats(Base64::encode(std::vector<uint8_t>(15, 0)));
  ASSERT_FALSE(fifteen.ok());
  EXPECT_EQ(fifteen.error->reason, "15 bytes are not whole floats");
  EXPECT_FALSE(Base64::decodeFloats("not base64").ok());
  const auto empty = Base64::decodeFloats("");
  ASSERT_TRUE(empty.ok());
  EXPECT_TRUE(empty.value.empty());
}

}  // namespace
}  // namespace orbek
