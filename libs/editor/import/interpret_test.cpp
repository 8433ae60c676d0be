/*
 * Checks how interpret picks a format from a file name alone, and which refusals it reports. Each
 * call goes through run under a recording subscriber, so a test sees both the result and every
 * event that one call emitted. Silent outcomes are checked by an empty event list, and reported
 * ones go through expect_error, which demands exactly one ERROR event. The size tests sit exactly
 * at the asset size limit and one byte past it.
 */
#include "editor/import/interpret.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "trace/recording_subscriber.h"
#include "trace/trace.h"

namespace quernel::editor::import {
namespace {

using doc::Asset;
using doc::AssetFormat;

std::vector<std::uint8_t> bytes_of(std::string_view text) { return {text.begin(), text.end()}; }

// The eight-byte signature and an IHDR chunk of zeros.
std::vector<std::uint8_t> png_bytes() {
  std::vector<std::uint8_t> out{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
  // Seventeen zero bytes follow; interpret never looks inside a .png, so only the name decides.
  out.resize(out.size() + 17, 0);
  return out;
}

struct Outcome {
  std::optional<Asset> asset;
  std::vector<trace::Record> events;
};

// The subscriber records only while `on` is alive, so the events are taken before returning and
// hold just this call's output.
Outcome run(std::string_view name, std::vector<std::uint8_t> bytes) {
  trace::RecordingSubscriber rec;
  trace::ScopedSubscriber on(rec);
  Outcome out;
  out.asset = interpret(name, std::move(bytes));
  out.events = rec.events();
  return out;
}

void expect_error(const Outcome& out, const std::string& text) {
  EXPECT_EQ(out.asset, std::nullopt);
  // ASSERT stops the test before events[0] is read when nothing, or more than one event, was
  // emitted.
  ASSERT_EQ(out.events.size(), 1u);
  const trace::Record& e = out.events[0];
  EXPECT_EQ(e.level, trace::Level::Error);
  EXPECT_EQ(e.target, "quernel_editor::import");
  EXPECT_EQ(e.text, text);
  ASSERT_NE(e.field("message"), nullptr);
  EXPECT_EQ(*e.field("message"), trace::OwnedValue(text));
}

TEST(Interpret, JudgesByTheLoweredPartAfterTheLastDot) {
  const std::string svg = R"(<svg viewBox="0 0 4 2"><rect/></svg>)";
  struct Case {
    std::string_view name;
    std::vector<std::uint8_t> bytes;
    std::optional<AssetFormat> format;  // none: nothing imports
  };
  const Case cases[] = {
      {"logo.svg", bytes_of(svg), AssetFormat::Svg},
      {"logo.png", png_bytes(), AssetFormat::Png},
      {"LOGO.PNG", png_bytes(), AssetFormat::Png},
      {"Logo.Svg", bytes_of(svg), AssetFormat::Svg},
      {"archive.tar.svg", bytes_of(svg), AssetFormat::Svg},
      {"png", bytes_of("any bytes at all"), AssetFormat::Png},  // no dot: the whole name
      {"empty.png", {}, AssetFormat::Png},
      {"not-a-picture.png", bytes_of("hello"), AssetFormat::Png},  // content unexamined
      {"notes.txt", bytes_of("hello"), std::nullopt},
      {"motor.json", bytes_of(R"({"version":3,"blocks":{}})"), std::nullopt},
      {"photo.jpeg", png_bytes(), std::nullopt},
      {"logo.", png_bytes(), std::nullopt},                 // empty extension
      {"logo.png.txt", png_bytes(), std::nullopt},
      {"logo.p ng", png_bytes(), std::nullopt},
      {"logo.\uFF30\uFF2E\uFF27", png_bytes(), std::nullopt},  // only ASCII letters are lowered
      {"", bytes_of(svg), std::nullopt},
      {"bad.svg", {'<', 's', 0xFF, '>'}, std::nullopt},     // not UTF-8: silently nothing
      {"cut.svg", {'<', 0xE2, 0x82}, std::nullopt},        // ends inside a character
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // c.bytes is const, so run receives a copy and the case keeps its bytes for the comparison
    // below.
    const Outcome out = run(c.name, c.bytes);
    // No case here reports anything: unknown extensions and SVG bytes that are not UTF-8 both come
    // back as nothing without an event.
    EXPECT_TRUE(out.events.empty());
    if (!c.format) {
      EXPECT_EQ(out.asset, std::nullopt);
      continue;
    }
    ASSERT_TRUE(out.asset.has_value());
    EXPECT_EQ(out.asset->format, *c.format);
    EXPECT_EQ(out.asset->bytes, doc::SharedBytes(c.bytes));
  }
}

// Moving a vector hands over its heap buffer, so an equal data pointer shows the asset took that
// buffer rather than copying the bytes.
TEST(Interpret, KeepsTheBufferItWasHanded) {
  std::vector<std::uint8_t> bytes = png_bytes();
  const std::uint8_t* buffer = bytes.data();
  const auto asset = interpret("logo.png", std::move(bytes));
  ASSERT_TRUE(asset.has_value());
  EXPECT_EQ(asset->bytes.data(), buffer);
}

TEST(Interpret, RefusesTheRetiredDocumentFormatWithTheNameVerbatim) {
  const std::string tail = " is in the retired KDL document format, which this build no longer reads";
  // The bytes do not matter: a kdl name is refused whatever it holds, and the message repeats the
  // name unchanged.
  expect_error(run("d.kdl", bytes_of(R"(top "b0")")), "d.kdl" + tail);
  // Only the part after the last dot counts, in any letter case, so v2 is ignored and KDL matches.
  expect_error(run("My Diagram.v2.KDL", {}), "My Diagram.v2.KDL" + tail);
  expect_error(run("kdl", {}), "kdl" + tail);
  // A host's name that is not UTF-8 shows its bad bytes as U+FFFD.
  expect_error(run("d\xFF.kdl", {}), "d\uFFFD.kdl" + tail);
}

TEST(Interpret, RefusesPicturesOverTheAssetSizeLimit) {
  constexpr std::size_t limit = 4194304;
  // Pins the constant so that the message texts below, which spell the number out, stay in step
  // with it.
  ASSERT_EQ(limit, doc::ASSET_SIZE_LIMIT);

  // Exactly at the limit is accepted, because only a size above it is refused.
  const Outcome at_limit = run("big.png", std::vector<std::uint8_t>(limit, 0x89));
  ASSERT_TRUE(at_limit.asset.has_value());
  EXPECT_EQ(at_limit.asset->bytes.size(), limit);
  EXPECT_TRUE(at_limit.events.empty());
  // Bytes of 'a' are valid UTF-8, so the SVG path reaches the size check too.
  const Outcome svg_at_limit = run("big.svg", std::vector<std::uint8_t>(limit, 'a'));
  ASSERT_TRUE(svg_at_limit.asset.has_value());
  EXPECT_EQ(svg_at_limit.asset->format, AssetFormat::Svg);

  expect_error(run("big.png", std::vector<std::uint8_t>(limit + 1, 0x89)), "big.png is larger than 4194304 bytes");
  expect_error(run("Big.SVG", std::vector<std::uint8_t>(limit + 1, 'a')), "Big.SVG is larger than 4194304 bytes");
  // What would be ignored or refused anyway keeps its own answer at any size.
  EXPECT_TRUE(run("big.txt", std::vector<std::uint8_t>(limit + 1, 'a')).events.empty());
  std::vector<std::uint8_t> not_text(limit + 1, 'a');
  // 0xFF never occurs in UTF-8, and the UTF-8 check runs before the size check, so this returns
  // nothing silently.
  not_text[0] = 0xFF;
  EXPECT_TRUE(run("big.svg", std::move(not_text)).events.empty());
  // The kdl branch never measures the bytes, so an oversized kdl file gets the retired-format
  // message, not the size one.
  expect_error(run("big.kdl", std::vector<std::uint8_t>(limit + 1, 'a')),
               "big.kdl is in the retired KDL document format, which this build no longer reads");
}

}  // namespace
}  // namespace quernel::editor::import
