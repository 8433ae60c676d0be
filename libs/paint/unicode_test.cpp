/*
 * Tests base::decode_utf8 on well-formed characters of one to four bytes, and utf8_lossy's
 * replacement of ill-formed input. Also covers which characters count as white space, trimming at
 * both ends, and case folding limited to ASCII letters.
 */
#include "paint/unicode.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/utf8.h"

namespace quernel::paint {
namespace {

std::string lossy(std::string_view bytes) {
  // Reinterprets the string's chars as bytes to build the span that utf8_lossy takes.
  return utf8_lossy({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
}

TEST(Unicode, DecodesWellFormedCharacters) {
  struct Case {
    const char* text;
    char32_t ch;
    std::size_t length;
  };
  const Case cases[] = {
      {"a", U'a', 1}, {"\xC3\xA9", U'\u00E9', 2}, {"\xE2\x80\xAF", U'\u202F', 3},
      {"\xF0\x9F\x98\x80", U'\U0001F600', 4},
  };
  for (const Case& c : cases) {
    const base::Decoded d = base::decode_utf8(c.text, 0);
    EXPECT_EQ(d.ch, c.ch);
    EXPECT_EQ(d.length, c.length);
  }
}

TEST(Unicode, ReplacesEachMaximalIllFormedSubpart) {
  const std::string fffd = "\xEF\xBF\xBD";
  struct Case {
    const char* bytes;
    std::string expected;
  };
  // Each case expects one U+FFFD per maximal ill-formed subpart. A valid but truncated prefix,
  // such as E2 80, gives a single replacement. A lead byte that cannot begin a well-formed
  // sequence with the bytes after it gives one per byte: the surrogate, overlong and past-range
  // cases.
  const Case cases[] = {
      {"\x80", fffd},                          // a lone continuation byte
      {"\xC3", fffd},                          // cut short at the end
      {"\xE2\x80", fffd},                      // one subpart of two bytes
      {"\xE2\x80" "a", fffd + "a"},
      {"\xED\xA0\x80", fffd + fffd + fffd},    // a surrogate: three subparts
      {"\xC0\xAF", fffd + fffd},               // overlong
      {"\xF4\x90\x80\x80", fffd + fffd + fffd + fffd},  // past U+10FFFF
      {"\xF0\x9F\x98", fffd},
      {"ok\xFFok", "ok" + fffd + "ok"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    EXPECT_EQ(lossy(c.bytes), c.expected);
  }
}

TEST(Unicode, WhiteSpaceAndTrimming) {
  for (const char32_t c : {U'\t', U'\r', U' ', U'\u0085', U'\u00A0', U'\u2007', U'\u202F', U'\u3000'}) {
    EXPECT_TRUE(is_white_space(c)) << static_cast<std::uint32_t>(c);
  }
  // Zero width space, the byte order mark and U+180E look blank but lack the White_Space property,
  // so trimming keeps them.
  for (const char32_t c : {U'a', U'\u200B', U'\uFEFF', U'\u180E'}) {
    EXPECT_FALSE(is_white_space(c)) << static_cast<std::uint32_t>(c);
  }
  // The leading U+3000 and space and the trailing tab and no-break space go; the inner space
  // stays.
  EXPECT_EQ(trim_white_space("\xE3\x80\x80 a b\t\xC2\xA0"), "a b");
  EXPECT_EQ(trim_white_space("   "), "");
  EXPECT_EQ(trim_white_space("x\xC2"), "x\xC2");  // a cut sequence at the end is not space
}

TEST(Unicode, AsciiCaseIgnoredOnlyForLetters) {
  EXPECT_TRUE(equals_ignoring_ascii_case("PnG", "png"));
  EXPECT_TRUE(equals_ignoring_ascii_case("", ""));
  EXPECT_FALSE(equals_ignoring_ascii_case("png ", "png"));
  EXPECT_FALSE(equals_ignoring_ascii_case("pn", "png"));
  // '@' and '`' differ by 0x20, as 'A' and 'a' do, but lie outside A to Z, so folding never joins
  // them.
  EXPECT_FALSE(equals_ignoring_ascii_case("@", "`"));  // neighbours of A and a stay apart
  // The two-byte É and é differ only in a byte past ASCII, which is compared unchanged.
  EXPECT_FALSE(equals_ignoring_ascii_case("\xC3\x89", "\xC3\xA9"));  // É is not lowered
}

}  // namespace
}  // namespace quernel::paint
