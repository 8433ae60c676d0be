/*
 * Tests the asset JSON form by writing and reading whole assets. Writing gives one key that names
 * the format. An SVG payload that is not UTF-8 fails the write and leaves the writer's text as it
 * was. Reading takes either a string or an array of byte values, and each malformed input must
 * give its exact message with line and column. The write helper turns a failed write into an
 * "error: " string, so every expectation is one plain string comparison.
 */
#include "doc/json_asset.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "doc/testing/json_read.h"

namespace quernel::doc {
namespace {

using testing::read_failure;
using testing::read_value;

// png takes ownership of the vector it is given, while svg copies the characters of the view.
Asset png(std::vector<std::uint8_t> bytes) { return Asset::png(SharedBytes(std::move(bytes))); }
Asset svg(std::string_view text) { return Asset::svg(SharedBytes::copy_of(text)); }

// On failure the writer's text is discarded and the error's display text is returned behind
// "error: ", so both outcomes compare as strings.
std::string write(const Asset& asset) {
  json::Writer writer;
  const auto written = write_json(writer, asset);
  if (!written) return "error: " + display_text(written.error());
  return writer.take();
}

TEST(JsonAsset, WritesOneKeyNamingTheFormat) {
  // Four bytes make one full Base64 group of three bytes ("iVBO") plus one leftover byte, which
  // gives two symbols and two "=" pads ("Rw=="). No bytes give an empty string, not an absent key.
  EXPECT_EQ(write(png({137, 80, 78, 71})), R"({"png":"iVBORw=="})");
  EXPECT_EQ(write(png({})), R"({"png":""})");
  // The payload's quote and newline come out escaped, so the SVG text reads back unchanged.
  EXPECT_EQ(write(svg("<svg a=\"1\">\n</svg>")), R"({"svg":"<svg a=\"1\">\n</svg>"})");
}

TEST(JsonAsset, SvgBytesThatAreNotUtf8FailTheWrite) {
  json::Writer writer;
  // Opening an array first shows that a failed asset write appends nothing after "[".
  writer.begin_array();
  const auto bad = write_json(writer, Asset::svg(SharedBytes(std::vector<std::uint8_t>{'<', 0xFF})));
  ASSERT_FALSE(bad);
  EXPECT_EQ(display_text(bad.error()), "invalid utf-8 sequence of 1 bytes from index 1");
  EXPECT_EQ(writer.text(), "[");  // nothing of the asset was written
  // 0xE2 and 0x82 begin a three-byte sequence that is cut short, so the error reports an
  // incomplete sequence starting at index 1 rather than an invalid one.
  EXPECT_EQ(write(Asset::svg(SharedBytes(std::vector<std::uint8_t>{'a', 0xE2, 0x82}))),
            "error: incomplete utf-8 byte sequence from index 1");
}

TEST(JsonAsset, ReadsStringsAndByteArrays) {
  EXPECT_EQ(read_value<Asset>(R"({"png":"iVBORw=="})"), png({137, 80, 78, 71}));
  EXPECT_EQ(read_value<Asset>(R"({"png":[137,80,78,71]})"), png({137, 80, 78, 71}));
  EXPECT_EQ(read_value<Asset>(R"({"png":""})"), png({}));
  EXPECT_EQ(read_value<Asset>(R"({"png":[]})"), png({}));
  EXPECT_EQ(read_value<Asset>(R"({"svg":"<svg/>\u00e9"})"), svg("<svg/>\xC3\xA9"));
  // Whitespace around tokens is accepted, and a byte array for SVG may hold bytes that are not
  // UTF-8.
  EXPECT_EQ(read_value<Asset>(R"( { "svg" : [255] } )"), Asset::svg(SharedBytes(std::vector<std::uint8_t>{255})));
  // Written back, an SVG payload read from bytes that are not UTF-8 fails.
  const auto raw = read_value<Asset>(R"({"svg":[255]})");
  ASSERT_TRUE(raw);
  EXPECT_EQ(write(*raw), "error: invalid utf-8 sequence of 1 bytes from index 0");
  // The PNG bytes cover both ends of the byte range, to check that Base64 round-trips them.
  for (const auto& asset : {png({0, 1, 2, 253, 254, 255}), svg("<svg xmlns=\"x\"/>")}) {
    EXPECT_EQ(read_value<Asset>(write(asset)), asset);
  }
}

// Each case pairs an input with its full refusal, position included. A second key after the first
// payload is refused at the comma.
TEST(JsonAsset, RefusalsCarryTheAssetAndPayloadMessages) {
  struct Case {
    std::string text;
    std::string message;
  };
  const std::vector<Case> cases = {
      {R"({"gif":""})", "unknown variant `gif`, expected `svg` or `png` at line 1 column 6"},
      {R"("svg")", "invalid type: unit variant, expected a variant with its payload at line 1 column 5"},
      {R"("png")", "invalid type: unit variant, expected a variant with its payload at line 1 column 5"},
      {R"("jpg")", "unknown variant `jpg`, expected `svg` or `png` at line 1 column 5"},
      {R"({"svg":"","png":""})", "expected value at line 1 column 10"},
      {R"({})", "expected value at line 1 column 2"},
      {R"(5)", "expected value at line 1 column 1"},
      {R"([])", "expected value at line 1 column 1"},
      {R"(null)", "expected value at line 1 column 1"},
      {R"({"png":5})",
       "invalid type: integer `5`, expected a byte string, base64 text, or a sequence of bytes at line 1 column 8"},
      {R"({"svg":{}})",
       "invalid type: map, expected a byte string, source text, or a sequence of bytes at line 1 column 8"},
      {R"({"png":[1,256]})", "invalid value: integer `256`, expected an unsigned byte at line 1 column 13"},
      {R"({"png":[1,"a"]})", "invalid type: string \"a\", expected an unsigned byte at line 1 column 13"},
      {R"({"png":[-1]})", "invalid value: integer `-1`, expected an unsigned byte at line 1 column 10"},
      {R"({"png":"iVBORw"})", "Invalid padding at line 1 column 15"},
      {R"({"png":"iVBO\nRw=="})", "Invalid symbol 10, offset 4. at line 1 column 19"},
      {R"({"png":"iVBORx=="})", "Invalid last symbol 120, offset 5. at line 1 column 17"},
      {R"({"png":"iVBORw=A"})", "Invalid symbol 61, offset 6. at line 1 column 17"},
      {R"({"png":"iVBOR"})", "Invalid input length: 5 at line 1 column 14"},
  };
  // The input is streamed after a mismatch so the failing case can be identified.
  for (const auto& c : cases) EXPECT_EQ(read_failure<Asset>(c.text), c.message) << c.text;
}

}  // namespace
}  // namespace quernel::doc
