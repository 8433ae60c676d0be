/*
 * Tests hash reading in either case, lower-case display, the byte-list diagnostic, refusal
 * messages, and that map order matches text order.
 */
#include "doc/hash.h"

#include <map>
#include <string>

#include <gtest/gtest.h>

namespace quernel::doc {
namespace {

const std::string upper = "AF1349B9F5F9A1A6A0404DEA36DCC9499BCB25C9ADC112B7CC9A93CAE41F3262";
const std::string lower = "af1349b9f5f9a1a6a0404dea36dcc9499bcb25c9adc112b7cc9a93cae41f3262";

TEST(Hash, ReadsEitherCaseAndDisplaysLowerCase) {
  const auto hash = read_hash<AssetKind>(upper);
  ASSERT_TRUE(hash.has_value());
  EXPECT_EQ(hash->bytes[0], 0xaf);
  EXPECT_EQ(hash->bytes[31], 0x62);
  EXPECT_EQ(display_text(*hash), lower);
  // A mixed-case first pair reads to the same hash.
  EXPECT_EQ(read_hash<AssetKind>("aF" + lower.substr(2)), hash);
}

TEST(Hash, DiagnosticTextIsAListOfHexBytes) {
  AssetHash hash;
  hash.bytes[0] = 0x0a;
  hash.bytes[1] = 0x1f;
  // 0x0a prints as "a" and 0x1f as "1f"; the other 30 zero bytes each print as "0".
  EXPECT_EQ(debug_text(hash), "[a, 1f" + [] {
    std::string rest;
    for (int i = 0; i < 30; ++i) rest += ", 0";
    return rest;
  }() + "]");
}

TEST(Hash, RefusalsNameTheLengthOrTheFirstBadCharacter) {
  struct Case {
    std::string text;
    std::string message;
  };
  std::string g_at_5 = lower;
  g_at_5[5] = 'g';
  std::string bad_low_then_high = lower;  // the low digit of pair 2 is bad, pair 3 high too
  bad_low_then_high[5] = 'z';
  bad_low_then_high[6] = 'y';
  // The length is right, but the last two bytes are non-ASCII; the first of them, 0xc3, is
  // reported in hex.
  std::string multibyte = lower.substr(0, 62) + "\xc3\xa9";
  std::string quote = lower;
  // The quote is shown escaped inside quotes.
  quote[0] = '\'';
  // A length fault is reported before any character is checked, as the 65-byte text with non-ASCII
  // bytes shows.
  const Case cases[] = {
      {lower.substr(0, 63), "expected 64 hex bytes, received 63"},
      {lower + "0", "expected 64 hex bytes, received 65"},
      {"", "expected 64 hex bytes, received 0"},
      {lower.substr(0, 62) + "\xc3\xa9\x41", "expected 64 hex bytes, received 65"},
      {g_at_5, "invalid hex character: 'g'"},
      {bad_low_then_high, "invalid hex character: 'z'"},
      {multibyte, "invalid hex character: 0xc3"},
      {quote, "invalid hex character: '\\''"},
      {" " + lower.substr(1), "invalid hex character: ' '"},
  };
  for (const auto& c : cases) {
    const auto hash = read_hash<AssetKind>(c.text);
    ASSERT_FALSE(hash.has_value()) << c.text;
    EXPECT_EQ(display_text(hash.error()), c.message) << c.text;
  }
}

TEST(Hash, OrdersLikeItsTextForm) {
  std::map<AssetHash, int> map;
  const std::string texts[] = {"ff" + lower.substr(2), "00" + lower.substr(2), "0a" + lower.substr(2), lower};
  // std::map orders keys by the bytewise operator<=>, and the loop below expects the display texts
  // in strictly increasing order.
  for (const auto& t : texts) map[*read_hash<AssetKind>(t)] = 0;
  std::string previous;
  for (const auto& [hash, _] : map) {
    EXPECT_LT(previous, display_text(hash));
    previous = display_text(hash);
  }
  // A default-built hash is all zero.
  EXPECT_TRUE(AssetHash{}.is_zero());
  EXPECT_FALSE(read_hash<AssetKind>(lower)->is_zero());
}

}  // namespace
}  // namespace quernel::doc
