/*
 * Checks picture sizing against hand-built PNG headers and SVG texts. The PNG cases cover exact
 * sizes, float rounding, an ignored chunk type and refused headers. The SVG cases cover viewBox
 * precedence, length parsing, sizes that are not positive and finite, which element counts, markup
 * skipped before it, and lossy decoding of payload bytes. The helper svg shortens calls to
 * svg_intrinsic_size.
 */
#include "paint/picture_size.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace quernel::paint {
namespace {

using geom::Vec2;

// Builds exactly 24 bytes: 16 fixed bytes, then width and height, each most significant byte
// first, at offsets 16 and 20.
std::vector<std::uint8_t> png_header(std::uint32_t width, std::uint32_t height) {
  std::vector<std::uint8_t> bytes{0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A,
                                  0, 0, 0, 13, 'I', 'H', 'D', 'R'};
  for (const std::uint32_t v : {width, height}) {
    for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(static_cast<std::uint8_t>(v >> shift));
  }
  return bytes;
}

std::expected<Vec2, SizeError> svg(std::string_view text) { return svg_intrinsic_size(text); }

TEST(PictureSize, PngHeader) {
  EXPECT_EQ(image_intrinsic_size(PictureFormat::Png, png_header(800, 600)), (Vec2{800, 600}));
  // 4294967295 has no exact float; it rounds to 2^32, so the expected width is 4294967296.
  EXPECT_EQ(image_intrinsic_size(PictureFormat::Png, png_header(0xFFFFFFFF, 1)),
            (Vec2{4294967296.0f, 1}));

  std::vector<std::uint8_t> chunk_type_ignored = png_header(3, 4);
  // Byte 12 lies inside the chunk type, which png_size never reads.
  chunk_type_ignored[12] = 'X';
  EXPECT_EQ(image_intrinsic_size(PictureFormat::Png, chunk_type_ignored), (Vec2{3, 4}));

  std::vector<std::uint8_t> short_header = png_header(800, 600);
  short_header.pop_back();  // 23 bytes
  std::vector<std::uint8_t> bad_signature = png_header(800, 600);
  bad_signature[1] = 'Q';
  const std::vector<std::vector<std::uint8_t>> refused{
      png_header(0, 600), png_header(800, 0), short_header, bad_signature, {}, {0x89}};
  for (const auto& bytes : refused) {
    SCOPED_TRACE(bytes.size());
    EXPECT_EQ(image_intrinsic_size(PictureFormat::Png, bytes), std::unexpected(SizeError::BadPngHeader));
  }
}

TEST(PictureSize, SvgViewBoxWinsOverWidthAndHeight) {
  struct Case {
    const char* text;
    Vec2 expected;
  };
  // viewBox wins whenever it holds exactly four numbers, and its last two give the size.
  const Case cases[] = {
      {R"(<svg viewBox="0 0 4 2" width="100" height="50"/>)", {4, 2}},
      {R"(<svg viewBox="0,0,24,24"/>)", {24, 24}},
      {"<svg viewBox=\"0\xC2\xA0" "0 , 7\t\n8\"></svg>", {7, 8}},  // no-break space and mixed separators
      {R"(<svg viewBox="0 0 x 5 6"/>)", {5, 6}},                  // a piece that is no number is dropped
      {R"(<svg viewBox="0 0 24" width="10" height="20"/>)", {10, 20}},  // three numbers: width and height
      {R"(<svg viewBox="0 0 1e1 .5e1"/>)", {10, 5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(svg(c.text), c.expected);
  }
}

TEST(PictureSize, SvgWidthAndHeightLengths) {
  struct Case {
    const char* text;
    Vec2 expected;
  };
  // Lengths keep only their leading number; a percentage, an unparsable prefix or a missing
  // partner falls back to (1, 1).
  const Case cases[] = {
      {R"(<svg width="100px" height="40mm"/>)", {100, 40}},
      {R"(<svg width=" 12.5 " height="3"/>)", {12.5f, 3}},
      {R"(<svg width="50%" height="40"/>)", {1, 1}},     // a percentage has no value
      {R"(<svg width="2.5em" height="40"/>)", {1, 1}},   // "2.5e" does not read
      {R"(<svg width="100"/>)", {1, 1}},                 // width without height
      {R"(<svg xmlns="http://www.w3.org/2000/svg"/>)", {1, 1}},
      {"<svg>", {1, 1}},                                 // no attributes at all
      {R"(<svg width='30' height='20'>)", {30, 20}},     // single quotes
      {R"(<svg width="1&#48;" height="&#x35;"/>)", {10, 5}},  // character references expand
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(svg(c.text), c.expected);
  }
}

TEST(PictureSize, SvgSizesThatAreNotPositiveAndFiniteAreRefused) {
  // Each case reaches the size check with a zero, negative, infinite or NaN dimension.
  const char* refused[] = {
      R"(<svg viewBox="0 0 0 10"/>)",
      R"(<svg width="-5" height="10"/>)",
      R"(<svg viewBox="0 0 inf 10"/>)",
      R"(<svg viewBox="0 0 NaN 10"/>)",
      R"(<svg viewBox="0 0 10 -Infinity"/>)",
      R"(<svg width="1e39" height="10"/>)",  // past the float range: infinite
      R"(<svg width="1e-60" height="10"/>)",  // below it: zero
  };
  for (const char* text : refused) {
    SCOPED_TRACE(text);
    EXPECT_EQ(svg(text), std::unexpected(SizeError::NotPositive));
  }
}

TEST(PictureSize, OnlyTheFirstPlainSvgElementCounts) {
  // No tag, a tag inside a comment, an empty text, a prefixed name and upper case are all not an
  // svg element.
  EXPECT_EQ(svg("plain text"), std::unexpected(SizeError::NoSvgElement));
  EXPECT_EQ(svg("<!-- <svg width='1' height='1'/> -->"), std::unexpected(SizeError::NoSvgElement));
  EXPECT_EQ(svg(""), std::unexpected(SizeError::NoSvgElement));
  EXPECT_EQ(svg(R"(<svg:svg width="3" height="3"/>)"), std::unexpected(SizeError::NoSvgElement));
  EXPECT_EQ(svg(R"(<SVG width="3" height="3"/>)"), std::unexpected(SizeError::NoSvgElement));
  // The prefixed outer element is skipped, so the nested plain svg comes first and decides.
  EXPECT_EQ(svg(R"(<svg:svg width="3" height="3"><svg width="4" height="5"/></svg:svg>)"),
            (Vec2{4, 5}));
  // A nested svg never overrides the outer one, which is already returned.
  EXPECT_EQ(svg(R"(<svg width="4" height="5"><svg width="8" height="9"/></svg>)"), (Vec2{4, 5}));
  // The first svg element decides, even when it is refused.
  EXPECT_EQ(svg(R"(<svg width="-4" height="5"/><svg width="8" height="9"/>)"),
            std::unexpected(SizeError::NotPositive));
}

TEST(PictureSize, BrokenMarkupBeforeTheSvgElementIsSkipped) {
  // Declarations, stray less-than signs, malformed tags, CDATA, end tags and a leading byte order
  // mark do not stop the scan.
  const char* texts[] = {
      "<?xml version=\"1.0\"?>\n<!DOCTYPE svg [ <!ENTITY x \"<svg>\"> ]>\n<svg width=\"6\" height=\"7\"/>",
      "a < b <svg width=\"6\" height=\"7\"/>",
      "<g width=6><svg width=\"6\" height=\"7\"/>",           // unquoted value: that tag is skipped
      "<g a=\"1\"b=\"2\"><svg width=\"6\" height=\"7\"/>",    // no space between attributes
      "<![CDATA[<svg width=\"1\" height=\"1\"/>]]><svg width=\"6\" height=\"7\"/>",
      "</nothing><svg width=\"6\" height=\"7\">",
      "\xEF\xBB\xBF<svg width=\"6\" height=\"7\">",           // byte order mark
  };
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    EXPECT_EQ(svg(text), (Vec2{6, 7}));
  }
  // A broken svg tag is no svg element.
  EXPECT_EQ(svg("<svg width=6 height=7>"), std::unexpected(SizeError::NoSvgElement));
  // A tag cut off before its closing bracket, or inside a value, also counts as no svg element.
  EXPECT_EQ(svg("<svg width=\"6\" height=\"7\""), std::unexpected(SizeError::NoSvgElement));
  EXPECT_EQ(svg("<svg width=\"6"), std::unexpected(SizeError::NoSvgElement));
}

TEST(PictureSize, SvgPayloadBytesAreDecodedWithReplacement) {
  // Bytes that are not well-formed UTF-8 are replaced before scanning, so the first element keeps
  // its place and still decides.
  const std::string text = "\xFF\xFE<svg width=\"9\" height=\"\xC3\"/><svg width=\"1\" height=\"1\"/>";
  const std::vector<std::uint8_t> bytes(text.begin(), text.end());
  // The first svg element's height is U+FFFD: no length, so (1, 1).
  EXPECT_EQ(image_intrinsic_size(PictureFormat::Svg, bytes), (Vec2{1, 1}));
  // A default Picture is SVG with no bytes; data() is then empty, so no svg element is found.
  EXPECT_EQ(image_intrinsic_size(Picture{}), std::unexpected(SizeError::NoSvgElement));
}

TEST(PictureSize, ParseLength) {
  struct Case {
    const char* text;
    std::optional<float> expected;
  };
  // A sign or exponent alone breaks the number: "1-2" is read whole and fails, and "inf" has no
  // leading numeric character.
  const Case cases[] = {
      {"100", 100.0f},       {"100px", 100.0f},  {"  -3.5mm ", -3.5f}, {"+2", 2.0f},
      {"1e2", 100.0f},       {"1E2pt", 100.0f},  {".5", 0.5f},        {"5.", 5.0f},
      {"50%", std::nullopt}, {"2.5em", std::nullopt}, {"px", std::nullopt}, {"", std::nullopt},
      {"1-2", std::nullopt}, {"inf", std::nullopt},   {"\xC2\xA0" "7", 7.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(parse_length(c.text), c.expected);
  }
}

}  // namespace
}  // namespace quernel::paint
