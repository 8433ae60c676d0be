/*
 * Checks the Base64 codec in both directions against the standard vectors and a round trip of
 * every byte value. It then checks that each non-canonical input is refused with the exact message
 * display_text gives for its error.
 */
#include "doc/base64.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace quernel::doc {
namespace {

std::vector<uint8_t> bytes_of(std::string_view text) { return {text.begin(), text.end()}; }

TEST(Base64, EncodesAndDecodesTheStandardVectors) {
  const std::vector<std::pair<std::string, std::string>> vectors = {
      {"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},     {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
  };
  for (const auto& [plain, encoded] : vectors) {
    EXPECT_EQ(encode_base64(bytes_of(plain)), encoded);
    const auto decoded = decode_base64(encoded);
    ASSERT_TRUE(decoded) << encoded << ": " << display_text(decoded.error());
    EXPECT_EQ(*decoded, bytes_of(plain));
  }
  // 256 bytes is 85 groups of three plus one byte, so the round trip covers every byte value and
  // also the two-padding ending.
  std::vector<uint8_t> all(256);
  for (size_t i = 0; i < all.size(); ++i) all[i] = static_cast<uint8_t>(i);
  EXPECT_EQ(decode_base64(encode_base64(all)), all);
}

// "Zm9vYh==": 'h' is alphabet index 33, whose low four bits are set though "==" leaves them
// unused. "Zm9vY" leaves one six-bit symbol, no whole byte. "Zg==Zg==" fails at offset 2 because
// padding may only end the text.
TEST(Base64, RefusesAnythingButTheCanonicalForm) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"Zm9vYg", "Invalid padding"},
      {"Zm8", "Invalid padding"},
      {"Zm9vYg===", "Invalid padding"},
      {"Zm9v====", "Invalid padding"},
      {"=", "Invalid padding"},
      {"Zm9v\nYg==", "Invalid symbol 10, offset 4."},
      {"Zm9v Yg==", "Invalid symbol 32, offset 4."},
      {"Zm9-", "Invalid symbol 45, offset 3."},
      {"Zg=A", "Invalid symbol 61, offset 2."},
      {"Zg==Zg==", "Invalid symbol 61, offset 2."},
      {"Zm9vYh==", "Invalid last symbol 104, offset 5."},
      {"Zm9=", "Invalid last symbol 57, offset 2."},
      {"Zm9vY===", "Invalid input length: 5"},
      {"Zm9vY", "Invalid input length: 5"},
      {"\xC3\xA9", "Invalid symbol 195, offset 0."},
  };
  for (const auto& [text, message] : cases) {
    const auto decoded = decode_base64(text);
    ASSERT_FALSE(decoded) << text;
    EXPECT_EQ(display_text(decoded.error()), message) << text;
  }
}

}  // namespace
}  // namespace quernel::doc
