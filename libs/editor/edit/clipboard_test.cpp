/*
 * Tests the clipboard envelope's JSON text. It checks exact output for the empty copy and for
 * sample payloads, and round trips of every list under both variants and both origins. It also
 * covers a catalogue of texts refused with a located reason, texts accepted despite whitespace or
 * reordered and unknown keys, and the debug rendering. full_snapshot fills every list with
 * non-default records, and edited derives malformed texts from the one empty envelope, so each
 * refusal case differs from valid text in a single place.
 */
#include "editor/edit/clipboard.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "doc/asset.h"

namespace quernel::editor::edit {
namespace {

using doc::SharedBytes;

// The exact compact text of an empty copy: all eight lists present and empty, the Copy origin as a
// bare string, no whitespace anywhere.
constexpr std::string_view kEmptyCopy =
    R"({"V2":{"snapshot":{"blocks":[],"pins":[],"routes":[],"labels":[],"texts":[],"areas":[],"images":[],)"
    R"("assets":[]},"origin":"Copy"}})";

// The snapshot object of kEmptyCopy on its own, used to cut it out of the envelope or to rearrange
// it.
constexpr std::string_view kEmptySnapshot =
    R"({"blocks":[],"pins":[],"routes":[],"labels":[],"texts":[],"areas":[],"images":[],"assets":[]})";

// One entry of every list, each record with fields away from their defaults,
// and one payload of each format.
Snapshot full_snapshot() {
  Snapshot s;
  doc::Block block;
  block.parent = doc::BlockId{4};
  block.rect = {{-3, 2}, {8, 7}};
  block.locked = true;
  // A quote and a newline in the title make the writer escape them and the reader unescape them.
  block.title.name = "Adder \"x\"\n";
  block.icon.asset.bytes[0] = 0xab;
  block.icon.rect.size.w = doc::FracVal{905969664};
  s.blocks.emplace_back(doc::BlockId{7}, block);
  doc::Pin pin;
  pin.owner = doc::BlockId{7};
  // A name with multi-byte UTF-8 sequences, so byte-exact text must survive the round trip.
  pin.name = "\xC3\xA9t\xC3\xA9";
  pin.slot = {doc::PinSide::East, 2};
  pin.dir = doc::PinDir::Output;
  s.pins.emplace_back(doc::PinId{12}, pin);
  doc::Route route;
  route.owner = doc::BlockId{4};
  route.from = doc::PinId{12};
  route.to = doc::PinId{13};
  // Two waypoints with differing flags, so a lost or swapped flag shows as an inequality.
  route.waypoints = {{{5, 6}, true}, {{5, 9}, false}};
  s.routes.emplace_back(doc::RouteId{3}, route);
  // A negative distance checks that signed fractional values survive the round trip.
  s.labels.emplace_back(doc::RouteLabelId{6}, doc::RouteLabel{doc::RouteId{3}, doc::FracVal{-77}});
  doc::Text text;
  text.text = "two\tlines";
  text.pos = {1, -1};
  s.texts.emplace_back(doc::TextId{1}, text);
  doc::Area area;
  area.rect = {{0, 0}, {4, 4}};
  area.title.name = "zone";
  s.areas.emplace_back(doc::AreaId{2}, area);
  doc::Image image;
  image.owner = doc::BlockId{7};
  image.rect.top_left.x = doc::FracVal{1};
  s.images.emplace_back(doc::ImageId{9}, image);
  // The explicit length of 10 keeps the embedded zero byte, which building the view from the bare
  // literal would cut off.
  s.assets.push_back(doc::Asset::png(SharedBytes::copy_of(std::string_view("\x89PNG\r\n\x1a\n\0\xff", 10))));
  s.assets.push_back(doc::Asset::svg(SharedBytes::copy_of(std::string_view("<svg/>"))));
  return s;
}

// Both directions are exact: writing must give kEmptyCopy byte for byte, and reading it must give
// the same clipboard back.
TEST(ClipboardEnvelope, TheEmptyCopyWritesExactlyAndReadsBack) {
  const Clipboard empty = Clipboard::V2{Snapshot{}, Origin::Copy{}};
  EXPECT_EQ(empty.to_json(), std::string(kEmptyCopy));
  EXPECT_EQ(Clipboard::from_json(kEmptyCopy), empty);
}

TEST(ClipboardEnvelope, EveryListAndBothVariantsSurviveTheRoundTrip) {
  // Cut carries the largest 64-bit nonce, so the writer's unsigned output and the reader's range
  // check meet at the top of the range.
  for (const Origin origin : {Origin(Origin::Copy{}), Origin(Origin::Cut{store::DocumentNonce{UINT64_MAX}})}) {
    for (const Clipboard& clipboard : {Clipboard(Clipboard::V2{full_snapshot(), origin}),
                                       Clipboard(Clipboard::PinsV2{full_snapshot(), origin})}) {
      const auto text = clipboard.to_json();
      ASSERT_TRUE(text);
      // The whole envelope is written on a single line.
      EXPECT_EQ(text->find('\n'), std::string::npos) << *text;
      const auto back = Clipboard::from_json(*text);
      ASSERT_TRUE(back) << *text;
      EXPECT_EQ(*back, clipboard) << *text;
      EXPECT_EQ(back->is_pins(), clipboard.is_pins());
    }
  }
}

TEST(ClipboardEnvelope, WritesIdsRecordsAndPayloadsInTheirFileForms) {
  Snapshot s;
  s.labels.emplace_back(doc::RouteLabelId{6}, doc::RouteLabel{doc::RouteId{3}, doc::FracVal{0}});
  s.assets.push_back(doc::Asset::png(SharedBytes::copy_of(std::string_view("\x89PNG\r\n\x1a\n", 8))));
  // The expected text shows the file forms: ids carry a kind letter, the label is written with its
  // owner only because its distance is zero, and the PNG payload is a string under a png key.
  const auto text = Clipboard(Clipboard::PinsV2{s, Origin::Cut{store::DocumentNonce{123}}}).to_json();
  EXPECT_EQ(text, R"({"PinsV2":{"snapshot":{"blocks":[],"pins":[],"routes":[],"labels":[["x6",{"owner":"r3"}]],)"
                  R"("texts":[],"areas":[],"images":[],"assets":[{"png":"iVBORw0KGgo="}]},)"
                  R"("origin":{"Cut":{"from":123}}}})");
  // Reading back restores the same nonce and the same payload bytes.
  const auto back = Clipboard::from_json(*text);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->origin().cut_from(), store::DocumentNonce{123});
  EXPECT_EQ(back->snapshot().assets, s.assets);
}

TEST(ClipboardEnvelope, AnSvgPayloadThatIsNotUtf8WritesNothing) {
  Snapshot s = full_snapshot();
  // The 0xff byte makes the SVG text invalid UTF-8, so the whole envelope refuses to write.
  s.assets.push_back(doc::Asset::svg(SharedBytes::copy_of(std::string_view("<svg>\xff</svg>"))));
  EXPECT_EQ(Clipboard(Clipboard::V2{s, Origin::Copy{}}).to_json(), std::nullopt);
  // The same bytes as a PNG write.
  s.assets.back().format = doc::AssetFormat::Png;
  EXPECT_TRUE(Clipboard(Clipboard::V2{s, Origin::Copy{}}).to_json());
}

// The empty copy envelope with one piece of its text replaced.
std::string edited(std::string_view from, std::string_view to) {
  // Replaces only the first occurrence. A piece that is not found fails the expectation and leaves
  // the text unchanged.
  std::string text(kEmptyCopy);
  const size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

// nested(2) gives "[[]]". The refused case uses 126 levels and the accepted one 125, which pins
// the nesting limit between them.
std::string nested(int levels) { return std::string(levels, '[') + std::string(levels, ']'); }

TEST(ClipboardEnvelope, TextsThatReadAsNoClipboard) {
  const std::string whole(kEmptyCopy);
  // Each text must fail. The groups cover non-envelopes, truncation, trailing data, duplicate or
  // missing keys, and arrays in place of objects. They also cover malformed origins and nonces,
  // wrong id kinds or entry shapes, bad payloads, and malformed skipped values.
  const std::vector<std::string> texts = {
      "",
      "hello",
      "{}",
      "[]",
      "null",
      "42",
      R"("V2")",
      R"({"V1":{"blocks":[]}})",
      R"({"V3":{"blocks":[]}})",
      R"({"v2":{"blocks":[]}})",
      whole.substr(0, whole.size() / 2),
      whole.substr(0, whole.size() - 1),
      whole + "x",
      whole + "{}",
      // A second key beside the variant, and the variant twice.
      edited("}}", R"(},"V3":1})"),
      edited("}}", R"(},"V2":1})"),
      // The envelope's own objects as arrays of their values.
      R"({"V2":[)" + std::string(kEmptySnapshot) + R"(,"Copy"]})",
      edited(kEmptySnapshot, "[[],[],[],[],[],[],[],[]]"),
      edited(R"("Copy")", R"({"Cut":[5]})"),
      edited(R"("Copy")", R"([5])"),
      // Missing, repeated and misspelt keys.
      edited(R"(,"assets":[])", ""),
      edited(R"(,"origin":"Copy")", ""),
      edited(R"("snapshot":)" + std::string(kEmptySnapshot) + ",", ""),
      edited(R"("pins":[])", R"("pins":[],"pins":[])"),
      edited(R"("origin":"Copy")", R"("origin":"Copy","origin":"Copy")"),
      edited(R"("labels")", R"("route_labels")"),
      // Origins.
      edited(R"("Copy")", R"("Cut")"),
      edited(R"("Copy")", R"("copy")"),
      edited(R"("Copy")", R"({"Copy":null})"),
      edited(R"("Copy")", R"({"Cut":{}})"),
      edited(R"("Copy")", R"({"Cut":{"from":1,"from":1}})"),
      edited(R"("Copy")", R"({"Cut":{"from":1},"Copy":null})"),
      edited(R"("Copy")", R"({"Paste":{"from":1}})"),
      edited(R"("Copy")", R"({"Cut":{"from":-1}})"),
      edited(R"("Copy")", R"({"Cut":{"from":-0}})"),
      edited(R"("Copy")", R"({"Cut":{"from":1.0}})"),
      edited(R"("Copy")", R"({"Cut":{"from":1e3}})"),
      edited(R"("Copy")", R"({"Cut":{"from":18446744073709551616}})"),
      edited(R"("Copy")", R"({"Cut":{"from":"5"}})"),
      edited(R"("Copy")", R"({"Cut":{"from":01}})"),
      // Entries: exactly an id of the list's kind and a record.
      edited(R"("blocks":[])", R"("blocks":[["p1",{}]])"),
      edited(R"("blocks":[])", R"("blocks":[["b",{}]])"),
      edited(R"("blocks":[])", R"("blocks":[["b4294967296",{}]])"),
      edited(R"("labels":[])", R"("labels":[["r1",{}]])"),
      edited(R"("blocks":[])", R"("blocks":[["b1"]])"),
      edited(R"("blocks":[])", R"("blocks":[["b1",{},{}]])"),
      edited(R"("blocks":[])", R"("blocks":[{"b1":{}}])"),
      edited(R"("blocks":[])", R"("blocks":{})"),
      edited(R"("blocks":[])", R"("blocks":[["b1",{"locked":1}]])"),
      edited(R"("assets":[])", R"("assets":[{"gif":""}])"),
      edited(R"("assets":[])", R"("assets":[{"png":"a"}])"),
      edited(R"("assets":[])", R"("assets":[{"png":"","svg":""}])"),
      // Skipped values must still be well-formed, and within the nesting limit.
      edited(R"("origin")", R"("extra":[1,],"origin")"),
      edited(R"("origin")", "\"extra\":" + nested(126) + ",\"origin\""),
  };
  for (const std::string& text : texts) {
    EXPECT_EQ(Clipboard::from_json(text), std::nullopt) << text;
    // The same refusal, with a reason that says where.
    const auto read = Clipboard::read_json(text);
    ASSERT_FALSE(read.has_value()) << text;
    // Only the location marker is checked here; the exact wording is pinned by
    // ARefusalGivesItsFirstReason.
    EXPECT_NE(read.error().reason.find(" at line "), std::string::npos) << text << ": " << read.error().reason;
  }
}

TEST(ClipboardEnvelope, ARefusalGivesItsFirstReason) {
  struct Case {
    std::string text;
    std::string reason;
  };
  // Columns count from 1, so the empty object's reason points at column 2, just past the opening
  // brace. A document-file text adds a hint naming the parser that opens it.
  const std::vector<Case> cases = {
      {"", "unexpected end of text at line 1 column 1"},
      {"hello", "expected value at line 1 column 1"},
      {"{}", "an empty object, expected a clipboard envelope at line 1 column 2"},
      {R"({"V1":{"blocks":[]}})", "unknown variant `V1`, expected `V2` or `PinsV2` at line 1 column 5"},
      {R"({"version":3,"blocks":{}})",
       "unknown variant `version`, expected `V2` or `PinsV2` at line 1 column 10; the text is a document file, "
       "which store::document_file::parse opens"},
      {edited(R"(,"assets":[])", ""), "missing field `assets` at line 1 column 99"},
  };
  for (const Case& c : cases) {
    const auto read = Clipboard::read_json(c.text);
    ASSERT_FALSE(read.has_value()) << c.text;
    EXPECT_EQ(display_text(read.error()), c.reason) << c.text;
  }
  // A valid text reads the same through read_json as through from_json.
  const auto read = Clipboard::read_json(kEmptyCopy);
  ASSERT_TRUE(read.has_value()) << display_text(read.error());
  EXPECT_EQ(std::optional<Clipboard>(*read), Clipboard::from_json(kEmptyCopy));
}

TEST(ClipboardEnvelope, TextsThatReadAsTheEnvelope) {
  const Clipboard empty_copy = Clipboard::V2{Snapshot{}, Origin::Copy{}};
  const Clipboard empty_cut = Clipboard::V2{Snapshot{}, Origin::Cut{store::DocumentNonce{0}}};
  const std::string whole(kEmptyCopy);
  // Whitespace around and inside, an escaped key letter, reversed key order, unknown keys holding
  // any well-formed value, and the largest nonce all still read as the envelope.
  const std::vector<std::pair<std::string, Clipboard>> cases = {
      {whole + "  \r\n\t", empty_copy},
      {" \n" + whole, empty_copy},
      {edited(R"("V2":{)", " \"V2\" :\n{ "), empty_copy},
      {edited(R"("snapshot")", R"("\u0073napshot")"), empty_copy},
      // Body keys in the other order, unknown keys skipped wherever allowed.
      {R"({"V2":{"origin":"Copy","snapshot":{"assets":[],"images":[],"areas":[],"texts":[],"labels":[],)"
       R"("routes":[],"pins":[],"blocks":[]}}})",
       empty_copy},
      {edited(R"("origin")", R"("note":{"a":[1,{"b":null}]},"origin")"), empty_copy},
      {edited(R"("blocks")", R"("route_labels":[["x1",{}]],"blocks")"), empty_copy},
      {edited(R"("Copy")", R"({"Cut":{"by":"someone","from":0}})"), empty_cut},
      {edited(R"("Copy")", R"({"Cut":{"from":18446744073709551615}})"),
       Clipboard::V2{Snapshot{}, Origin::Cut{store::DocumentNonce{UINT64_MAX}}}},
      {edited(R"("origin")", "\"extra\":" + nested(125) + ",\"origin\""), empty_copy},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(Clipboard::from_json(text), expected) << text;
}

TEST(ClipboardEnvelope, ListsKeepTheirTextOrderWithRepeatsAndRecordForms) {
  // Records in either of their file forms; repeats and dangling ids kept.
  const std::string text = edited(R"("blocks":[])", R"("blocks":[["b2",{"parent":"b9"}],["b1",{}],["b2",{}]])");
  const auto read = Clipboard::from_json(text);
  ASSERT_TRUE(read);
  const auto& blocks = read->snapshot().blocks;
  ASSERT_EQ(blocks.size(), 3u);
  EXPECT_EQ(blocks[0].first, doc::BlockId{2});
  EXPECT_EQ(blocks[0].second.parent, doc::BlockId{9});
  EXPECT_EQ(blocks[1].first, doc::BlockId{1});
  // The second b2, read from an empty object, equals a default Block, so omitted fields take their
  // defaults.
  EXPECT_EQ(blocks[2], (std::pair{doc::BlockId{2}, doc::Block{}}));
  // The SVG payload given as bytes need not be UTF-8; it then writes nothing.
  const auto bytes = Clipboard::from_json(edited(R"("assets":[])", R"("assets":[{"svg":[255,0]}])"));
  ASSERT_TRUE(bytes);
  ASSERT_EQ(bytes->snapshot().assets.size(), 1u);
  EXPECT_EQ(bytes->snapshot().assets[0], doc::Asset::svg(SharedBytes(std::vector<uint8_t>{255, 0})));
  EXPECT_EQ(bytes->to_json(), std::nullopt);
}

TEST(ClipboardEnvelope, DebugTextNamesVariantsAndFields) {
  // The debug text names the variant, each snapshot list in order, and the origin with its nonce.
  const Clipboard cut = Clipboard::PinsV2{Snapshot{}, Origin::Cut{store::DocumentNonce{123}}};
  EXPECT_EQ(debug_text(cut),
            "PinsV2 { snapshot: Snapshot { blocks: [], pins: [], routes: [], labels: [], texts: [], areas: [], "
            "images: [], assets: [] }, origin: Cut { from: DocumentNonce(123) } }");
  Snapshot s;
  s.labels.emplace_back(doc::RouteLabelId{6}, doc::RouteLabel{doc::RouteId{3}, doc::FracVal{0}});
  // The label id prints with its x letter, and the record prints under its type name.
  EXPECT_NE(debug_text(s).find("labels: [(x6, RouteLabel { owner: r3"), std::string::npos) << debug_text(s);
  EXPECT_EQ(debug_text(Origin(Origin::Copy{})), "Copy");
}

}  // namespace
}  // namespace quernel::editor::edit
