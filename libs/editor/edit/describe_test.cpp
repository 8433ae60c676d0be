/*
 * Checks the wording of commit labels against fixed sentences. Most tests open a Session on the
 * sample document and run lists of Case rows through Label::describing, which reads the document
 * held by the session's view. A test that needs a named diagram first folds a title_name op-code
 * into the session, and folded asserts that it applied. The remaining tests drive excerpt,
 * capitalized with its case table, called, between, nonblank and debug_text directly.
 */
#include "editor/edit/describe.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "doc/doc_index.h"
#include "doc/op_codes.h"
#include "editor/edit/excerpt.h"
#include "editor/edit/upper_case.h"
#include "editor/edit/upper_case_table.h"
#include "editor/testing/assertions.h"
#include "editor/testing/fixture.h"
#include "base/utf8.h"

namespace quernel::editor::edit::describe {
namespace {

using editor::testing::cells;
using editor::testing::DocBuilder;
using editor::testing::folded;
using editor::testing::Session;
using Ops = std::vector<doc::OpCodes>;

// These ids match records that sample builds. Ids used elsewhere, such as pin 99 or route 21, name
// records the document lacks or records made by create op-codes.
constexpr doc::BlockId FILTER{1};
constexpr doc::BlockId BLANK{3};
constexpr doc::PinId OUT{10};
constexpr doc::PinId IN{11};
constexpr doc::PinId PORT{12};
constexpr doc::RouteId CLK{20};
constexpr doc::RouteLabelId MARK{30};
constexpr doc::TextId NOTE{40};
constexpr doc::AreaId ZONE{50};
constexpr doc::ImageId PICTURE{60};

template <doc::EntityKind K>
doc::record_t<K> with(doc::record_t<K> record, auto&& change) {
  change(record);
  return record;
}

// Block 1 "Filter" (type "SVF") sits inside block 5 "Outer" and owns pin 10
// "out" (type "analog", tag "J1"); block 2 "c" owns pin 11 "in"; block 3 has
// a blank title; pin 12 is an unnamed port of the root. Wire 20 "clk" runs
// from 10 to 11 and carries label 30; text 40 holds "old"; area 50 is
// "Zone"; image 60 stands at the root.
doc::Document sample() {
  DocBuilder builder;
  // The chained calls set only block titles and pin names. The document is built once so the
  // records needing other fields can be copied. It is built again after the altered copies are put
  // under their ids.
  builder.block(5, 0, cells(0, 0, 60, 40), "Outer")
      .block(1, 5, cells(2, 2, 8, 16), "Filter")
      .block(2, 0, cells(70, 0, 8, 16), "c")
      .block(3, 0, cells(90, 0, 8, 16), " \t ")
      .pin(10, 1, {doc::PinSide::East, 0}, "out")
      .pin(11, 2, {doc::PinSide::West, 0}, "in")
      .pin(12, 0, {doc::PinSide::West, 0})
      .route(20, 0, 10, 11)
      .label(30, 20)
      .area(50, 0)
      .image(60, 0);
  const doc::Document plain = builder.build();
  builder.put(FILTER, with<doc::BlockKind>(*plain.block(FILTER), [](doc::Block& b) { b.type_label.name = "SVF"; }));
  builder.put(OUT, with<doc::PinKind>(*plain.pin(OUT), [](doc::Pin& p) {
    p.type_name = "analog";
    p.tag = "J1";
  }));
  builder.put(CLK, with<doc::RouteKind>(*plain.route(CLK), [](doc::Route& r) { r.name = "clk"; }));
  // Text 40 exists only through this put; no chained call makes it.
  builder.put(NOTE, doc::Text{.text = "old"});
  builder.put(ZONE, with<doc::AreaKind>(*plain.area(ZONE), [](doc::Area& a) { a.title.name = "Zone"; }));
  return builder.build();
}

// A free record for create op-codes. Its title is stored as given, untrimmed, so cases can check
// that the label trims it.
doc::Block block_titled(std::string title) {
  doc::Block block;
  block.rect = cells(0, 100, 8, 16);
  block.title.name = std::move(title);
  return block;
}

doc::OpCodes retitle(doc::BlockId block, std::string name) {
  return doc::op::update(block, doc::BlockUpdate::Title{doc::LabelUpdate::Name{std::move(name)}});
}
// A rect patch, which rename_of never recognises, so a single moved block reads through the
// generic phrase.
doc::OpCodes moved(doc::BlockId block) { return doc::op::update(block, doc::BlockUpdate::Rect{cells(1, 1, 8, 16)}); }

struct Case {
  const char* what;
  Label label;
  Ops ops;
  std::string expected;
};

void expect_labels(Session& session, const std::vector<Case>& cases) {
  // EXPECT_EQ does not stop the loop: every case runs and each failure is reported under its
  // `what`.
  for (const Case& c : cases) EXPECT_EQ(c.label.describing(session.view(), c.ops), c.expected) << c.what;
}

// Automatic holds a string_view, so the verb must outlive the label; every caller here passes a
// literal or a constant.
Label verb(std::string_view v) { return Label::Automatic{v}; }

// One case per op-code kind, plus absent records, blank names, created records and op-code lists
// that hold no subject.
TEST(Describing, WordsTheSubjectOfEveryKind) {
  Session session(sample());
  doc::Route bus;
  bus.name = "bus";
  bus.from = OUT;
  bus.to = IN;
  doc::Route stray;
  stray.from = PORT;
  // Pin 99 is absent and PORT has no owner, so both ends of the stray route read "untitled
  // block:untitled pin".
  stray.to = doc::PinId{99};
  // The outer white space is trimmed, while the inner line break and spaces survive because the
  // text is under 40 characters.
  const doc::Text created{.text = "  a\n  b "};
  expect_labels(session, {
      {"verbatim", Label::Verbatim{"imported motor.svg"}, {doc::op::create(doc::BlockId{9}, block_titled("Adder"))},
       "imported motor.svg"},
      {"nested block, scope not named", verb("Resize"), {moved(FILTER)}, "Resize block \u201CFilter\u201D"},
      {"blank title", verb("Move"), {moved(BLANK)}, "Move untitled block"},
      {"created block", verb("Add"), {doc::op::create(doc::BlockId{9}, block_titled(" Adder "))},
       "Add block \u201CAdder\u201D"},
      {"wire waypoints", verb("Modify"), {doc::op::update(CLK, doc::RouteUpdate::Waypoints{{}})},
       "Modify route \u201Cclk\u201D from Filter:out to c:in"},
      {"created wire, its name unshown", verb("Create"), {doc::op::create(doc::RouteId{21}, bus)},
       "Create route from Filter:out to c:in"},
      {"wire ends the document lacks", verb("Create"), {doc::op::create(doc::RouteId{21}, stray)},
       "Create route from untitled block:untitled pin to untitled block:untitled pin"},
      {"absent wire", verb("Delete"), {doc::op::remove(doc::RouteId{99})}, "Delete untitled route"},
      {"pin", verb("Move"), {doc::op::update(OUT, doc::PinUpdate::Slot{{doc::PinSide::East, 1}})},
       "Move pin \u201Cout\u201D"},
      {"area", verb("Resize"), {doc::op::update(ZONE, doc::AreaUpdate::Rect{cells(0, 0, 2, 2)})},
       "Resize area \u201CZone\u201D"},
      {"deleted text", verb("Delete"), {doc::op::remove(NOTE)}, "Delete text \u201Cold\u201D"},
      {"created text keeps inner breaks", verb("Add"), {doc::op::create(doc::TextId{41}, created)},
       "Add text \u201Ca\n  b\u201D"},
      {"image", verb("Move"), {doc::op::update(PICTURE, doc::ImageUpdate::Rect{})}, "Move image"},
      {"route label", verb("Delete"), {doc::op::remove(MARK)}, "Delete route label"},
      {"title-block top", verb("Edit"), {doc::op::title_top(FILTER)}, "Edit the diagram"},
      {"assets only", verb("Add"), {doc::op::file_asset({}, doc::Asset::svg({})), doc::op::file_asset({}, {})},
       "Add the drawing"},
      {"nothing", verb("Edit"), {}, "Edit the drawing"},
      {"asset then image", verb("Add"),
       {doc::op::file_asset({}, doc::Asset::svg({})), doc::op::create(doc::ImageId{61}, doc::Image{})},
       "Add image"},
  });
}

// Folding title_name("Plan") first gives the diagram an old name to quote. The later fold of an
// empty name turns the same rename into a first naming.
TEST(Describing, RenamesQuoteTheOldAndNewNames) {
  Session session(sample());
  ASSERT_TRUE(folded(session.fold({doc::op::title_name("Plan")})));
  expect_labels(session, {
      {"block title", verb("Rename"), {retitle(FILTER, "Notch")}, "Rename block \u201CFilter\u201D to \u201CNotch\u201D"},
      {"block type", verb("Rename"),
       {doc::op::update(FILTER, doc::BlockUpdate::TypeLabel{doc::LabelUpdate::Name{"Ladder"}})},
       "Rename block type \u201CSVF\u201D to \u201CLadder\u201D"},
      {"pin", verb("Rename"), {doc::op::update(OUT, doc::PinUpdate::Name{"outp"})},
       "Rename pin \u201Cout\u201D to \u201Coutp\u201D"},
      {"pin type", verb("Rename"), {doc::op::update(OUT, doc::PinUpdate::TypeName{"digital"})},
       "Rename pin type \u201Canalog\u201D to \u201Cdigital\u201D"},
      {"pin tag", verb("Rename"), {doc::op::update(OUT, doc::PinUpdate::Tag{"J2"})},
       "Rename pin tag \u201CJ1\u201D to \u201CJ2\u201D"},
      {"route", verb("Rename"), {doc::op::update(CLK, doc::RouteUpdate::Name{" clock\n"})},
       "Rename route \u201Cclk\u201D to \u201Cclock\u201D"},
      {"area", verb("Rename"), {doc::op::update(ZONE, doc::AreaUpdate::Title{doc::LabelUpdate::Name{"Z2"}})},
       "Rename area \u201CZone\u201D to \u201CZ2\u201D"},
      {"diagram", verb("Rename"), {doc::op::title_name("Plan B")}, "Rename diagram \u201CPlan\u201D to \u201CPlan B\u201D"},
      {"first naming", verb("Rename"), {retitle(BLANK, "Mixer")}, "Name block \u201CMixer\u201D"},
      {"first pin name", verb("Rename"), {doc::op::update(PORT, doc::PinUpdate::Name{"p"})}, "Name pin \u201Cp\u201D"},
      {"a record the document lacks", verb("Rename"), {doc::op::update(doc::PinId{99}, doc::PinUpdate::Tag{"x"})},
       "Name pin tag \u201Cx\u201D"},
      {"blank new title", verb("Rename"), {retitle(BLANK, " ")}, "Rename untitled block"},
      {"blank new name of a named block", verb("Rename"), {retitle(FILTER, "")}, "Rename block \u201CFilter\u201D"},
      {"label placement is no rename", verb("Move"),
       {doc::op::update(FILTER, doc::BlockUpdate::Title{doc::LabelUpdate::Side{doc::LabelSide::Top}})},
       "Move block \u201CFilter\u201D"},
  });
  // With the stored diagram name now blank, renaming the diagram asks for the verb "Name".
  ASSERT_TRUE(folded(session.fold({doc::op::title_name("")})));
  expect_labels(session, {{"unnamed diagram", verb("Rename"), {doc::op::title_name("Plan")}, "Name diagram \u201CPlan\u201D"}});
}

// The subject count chooses between a single phrase, a plural and "shapes". Lower-case verbs come
// out capitalized, and three title-block op-codes on the sample's unnamed diagram read as one
// first naming.
TEST(Describing, CountsSubjectsAndTheFirstOpCodeDecides) {
  Session session(sample());
  expect_labels(session, {
      {"one subject, its first op-code", verb("edit"), {moved(FILTER), retitle(FILTER, "Filter II")},
       "Edit block \u201CFilter\u201D"},
      {"the verb is the caller's", verb("delete"),
       {doc::op::create(doc::BlockId{8}, block_titled("a")), doc::op::create(doc::BlockId{9}, block_titled("b"))},
       "Delete 2 blocks"},
      {"block and wire", verb("Move"), {moved(FILTER), doc::op::update(CLK, doc::RouteUpdate::Waypoints{{}})},
       "Move 2 shapes"},
      {"title block and block", verb("Edit"), {doc::op::title_name("x"), moved(FILTER)}, "Edit 2 shapes"},
      {"every title-block change is one subject", verb("Edit"),
       {doc::op::title_name("x"), doc::op::title_top(FILTER), doc::op::title_name("y")}, "Name diagram \u201Cx\u201D"},
      {"repeats count once", verb("Nudge"),
       {doc::op::update(OUT, doc::PinUpdate::Dir{}), doc::op::update(IN, doc::PinUpdate::Dir{}),
        doc::op::update(OUT, doc::PinUpdate::Dir{})},
       "Nudge 2 pins"},
      {"plurals", verb("Delete"), {doc::op::remove(NOTE), doc::op::remove(doc::TextId{41})}, "Delete 2 text boxes"},
      {"route labels", verb("Delete"), {doc::op::remove(MARK), doc::op::remove(doc::RouteLabelId{31})},
       "Delete 2 route labels"},
      {"assets are no subjects", verb("Add"),
       {doc::op::file_asset({}, {}), doc::op::create(doc::ImageId{61}, doc::Image{}), doc::op::file_asset({}, {}),
        doc::op::create(doc::ImageId{62}, doc::Image{})},
       "Add 2 images"},
  });
}

TEST(Describing, CountsLargeCommitsExactly) {
  Session session(sample());
  // Ids of one kind that differ in high bits only, each touched twice, then
  // the same numbers as pins: every collision and repeat of the set is met.
  Ops ops;
  for (std::uint32_t round = 0; round < 2; ++round)
    for (std::uint32_t i = 0; i < 3000; ++i) ops.push_back(moved(doc::BlockId{i << 20 | 1}));
  // Each of the 3000 block ids appears twice, yet each counts once.
  EXPECT_EQ(verb("Move").describing(session.view(), ops), "Move 3000 blocks");
  for (std::uint32_t i = 0; i < 3000; ++i) ops.push_back(doc::op::remove(doc::PinId{i << 20 | 1}));
  // The pin ids reuse the block numbers but differ in kind, so 6000 subjects of two kinds read as
  // shapes.
  EXPECT_EQ(verb("Move").describing(session.view(), ops), "Move 6000 shapes");
}

TEST(Describing, TextContentReadsAsAnExcerpt) {
  Session session(sample());
  // Content edits quote the new content through excerpt, which joins a line break into one space.
  const auto edit = [](std::string content) { return Ops{doc::op::update(NOTE, doc::TextUpdate::Text{std::move(content)})}; };
  std::string wide;
  // Twenty "wide " words make 100 characters. The excerpt keeps 39, which end exactly after the
  // eighth "wide", and then adds the ellipsis.
  for (int i = 0; i < 20; ++i) wide += "wide ";
  expect_labels(session, {
      {"two lines", verb("Edit"), edit("first line\nsecond line"), "Edit text to \u201Cfirst line second line\u201D"},
      {"long", verb("Edit"), edit(wide), "Edit text to \u201Cwide wide wide wide wide wide wide wide\u2026\u201D"},
      {"blank", verb("Edit"), edit("   "), "Edit text"},
  });
}

// Every place a label quotes a name or a text: past 40 characters the
// excerpt stands in its place, so the label stays a short sentence;
// up to 40 the name is quoted as before.
TEST(Describing, LongNamesReadAsTheirExcerpt) {
  std::string words;
  // 3000 lines of "wide" clip to the same eight words as the content test, because every
  // white-space run is joined first.
  for (int i = 0; i < 3000; ++i) words += "wide\n ";
  struct Name {
    const char* what;
    std::string name;
    std::string shown;
  };
  // The rows pin the boundary. Forty characters are quoted whole; forty-one after trimming keep 39
  // and an ellipsis. A short name keeps its inner line break.
  const std::vector<Name> names = {
      {"short", "  a\n  b ", "a\n  b"},
      {"forty", std::string(40, 'x'), std::string(40, 'x')},
      {"forty-one", " " + std::string(41, 'x') + "\n", std::string(39, 'x') + "\u2026"},
      {"long", words, "wide wide wide wide wide wide wide wide\u2026"},
  };
  for (const Name& n : names) {
    SCOPED_TRACE(n.what);
    const std::string q = "\u201C" + n.shown + "\u201D";
    // One name fills every field a label may quote: block title and type label, pin name, type and
    // tag, route, area and text, and through the fold below, the diagram.
    doc::Block named = block_titled(n.name);
    named.type_label.name = n.name;
    doc::Pin pin;
    // Block 9 owns pin 90, so the route's first end shows the long name twice, once for the block
    // and once for the pin, both unquoted.
    pin.owner = doc::BlockId{9};
    pin.name = pin.type_name = pin.tag = n.name;
    doc::Route wire;
    wire.name = n.name;
    wire.from = doc::PinId{90};
    wire.to = IN;
    doc::Area area;
    area.title.name = n.name;
    Session session(DocBuilder()
                        .put(doc::BlockId{9}, named)
                        .put(doc::PinId{90}, pin)
                        .block(2, 0, cells(70, 0, 8, 16), "c")
                        .pin(11, 2, {doc::PinSide::West, 0}, "in")
                        .put(doc::RouteId{91}, wire)
                        .put(doc::AreaId{92}, area)
                        .put(doc::TextId{93}, doc::Text{.text = n.name})
                        .build());
    ASSERT_TRUE(folded(session.fold({doc::op::title_name(n.name)})));
    const auto rename = [](auto id, auto patch) { return Ops{doc::op::update(id, std::move(patch))}; };
    const doc::BlockId b9{9};
    const doc::PinId p90{90};
    // Block 7 is absent, so retitling it is a first naming. Block 2's short title "c" shows the
    // long name only on the new side.
    expect_labels(session, {
        {"block", verb("Move"), {moved(b9)}, "Move block " + q},
        {"created block", verb("Add"), {doc::op::create(doc::BlockId{8}, named)}, "Add block " + q},
        {"pin", verb("Move"), rename(p90, doc::PinUpdate::Slot{{doc::PinSide::East, 1}}), "Move pin " + q},
        {"area", verb("Move"), rename(doc::AreaId{92}, doc::AreaUpdate::Rect{cells(0, 0, 2, 2)}), "Move area " + q},
        {"text", verb("Move"), rename(doc::TextId{93}, doc::TextUpdate::Pos{}), "Move text " + q},
        {"created text", verb("Add"), {doc::op::create(doc::TextId{94}, doc::Text{.text = n.name})}, "Add text " + q},
        {"wire and its ends", verb("Modify"), rename(doc::RouteId{91}, doc::RouteUpdate::Waypoints{{}}),
         "Modify route " + q + " from " + n.shown + ":" + n.shown + " to c:in"},
        {"created wire's ends", verb("Create"), {doc::op::create(doc::RouteId{95}, wire)},
         "Create route from " + n.shown + ":" + n.shown + " to c:in"},
        {"old block title", verb("Rename"), {retitle(b9, "N")}, "Rename block " + q + " to \u201CN\u201D"},
        {"new block title", verb("Rename"), {retitle(doc::BlockId{2}, n.name)}, "Rename block \u201Cc\u201D to " + q},
        {"first title", verb("Rename"), {retitle(doc::BlockId{7}, n.name)}, "Name block " + q},
        {"block type", verb("Rename"), rename(b9, doc::BlockUpdate::TypeLabel{doc::LabelUpdate::Name{"N"}}),
         "Rename block type " + q + " to \u201CN\u201D"},
        {"pin name", verb("Rename"), rename(p90, doc::PinUpdate::Name{"N"}), "Rename pin " + q + " to \u201CN\u201D"},
        {"pin type", verb("Rename"), rename(p90, doc::PinUpdate::TypeName{"N"}),
         "Rename pin type " + q + " to \u201CN\u201D"},
        {"pin tag", verb("Rename"), rename(p90, doc::PinUpdate::Tag{"N"}), "Rename pin tag " + q + " to \u201CN\u201D"},
        {"wire name", verb("Rename"), rename(doc::RouteId{91}, doc::RouteUpdate::Name{"N"}),
         "Rename route " + q + " to \u201CN\u201D"},
        {"area title", verb("Rename"), rename(doc::AreaId{92}, doc::AreaUpdate::Title{doc::LabelUpdate::Name{"N"}}),
         "Rename area " + q + " to \u201CN\u201D"},
        {"diagram", verb("Rename"), {doc::op::title_name("N")}, "Rename diagram " + q + " to \u201CN\u201D"},
    });
  }
  // called clips on its own, outside any label.
  EXPECT_EQ(called("block", words), "block \u201Cwide wide wide wide wide wide wide wide\u2026\u201D");
}

TEST(Excerpt, JoinsWhiteSpaceAndClipsByCharacters) {
  const std::string forty(40, 'x');
  std::string accented;
  // Each é takes two bytes. Forty-one of them clip to 78 bytes plus the ellipsis, while forty, 80
  // bytes, stay whole: clipping counts characters, not bytes.
  for (int i = 0; i < 41; ++i) accented += "\u00E9";
  struct Row {
    std::string content;
    std::string expected;
  };
  // excerpt trims the ends and joins every white-space run into one space, including ideographic,
  // no-break, line and medium mathematical spaces.
  const std::vector<Row> rows = {
      {"", ""},
      {" \u3000\n", ""},
      {"\u2028a\u00A0\u00A0b\t\n c\u205F", "a b c"},
      {forty, forty},
      {forty + "y", std::string(39, 'x') + "\u2026"},
      // Clipped right after a joining space: the space goes.
      {std::string(38, 'x') + " yy", std::string(38, 'x') + "\u2026"},
      {accented, accented.substr(0, 39 * 2) + "\u2026"},
      {accented.substr(0, 80), accented.substr(0, 80)},
      // Bytes that are not UTF-8 read as U+FFFD.
      {"a\xFF" "b", "a\uFFFD" "b"},
  };
  for (const Row& row : rows) EXPECT_EQ(excerpt(row.content), row.expected) << row.content;
  // A megabyte of one letter still gives 39 letters plus the three UTF-8 bytes of the ellipsis.
  EXPECT_EQ(excerpt(std::string(1 << 20, 'z')).size(), 39u + 3u);
}

// capitalized changes only the first character, may widen it to several characters, and uses no
// language-specific rules.
TEST(UpperCase, MapsTheFirstCharacterToItsFullUpperCase) {
  struct Row {
    std::string text;
    std::string expected;
  };
  const std::vector<Row> rows = {
      {"", ""},
      {"edit", "Edit"},
      {"Edit", "Edit"},
      {"1st", "1st"},
      {"\u00E9bauche", "\u00C9bauche"},
      {"\u00DFplit", "SSplit"},                      // sharp s: two characters
      {"\u0149x", "\u02BCNx"},                       // n preceded by apostrophe
      {"\u0390", "\u0399\u0308\u0301"},              // three characters
      {"\uFB03n", "FFIn"},                           // ligature ffi
      {"\u01C6", "\u01C4"},                          // upper case, not title case
      {"\u0101\u0101", "\u0100\u0101"},              // a run of pairs; only the first changes
      {"\u0100", "\u0100"},                          // the upper half of a pair stays
      {"\U00010428", "\U00010400"},                  // beyond the first plane
      {"\u0131", "I"},                               // dotless i
      {"i", "I"},                                    // no language rules
      {"\xFFx", "\xFFx"},                            // not UTF-8: left as it is
  };
  for (const Row& row : rows) EXPECT_EQ(capitalized(row.text), row.expected) << row.text;
  // The table: runs ascending and apart, every target a scalar value, and
  // no character both in a run and among the longer mappings.
  const auto scalar = [](std::int64_t c) { return c >= 0 && c < 0x110000 && (c < 0xD800 || c >= 0xE000); };
  const auto runs = upper_runs();
  for (std::size_t i = 0; i < runs.size(); ++i) {
    const UpperRun& run = runs[i];
    // Each run walks from first to last by stride, and each character on that walk maps to the
    // single character c + delta.
    ASSERT_TRUE(run.first <= run.last && run.stride >= 1) << i;
    if (i > 0) {
      ASSERT_LT(runs[i - 1].last, run.first) << i;
    }
    for (char32_t c = run.first; c <= run.last; c += run.stride) {
      ASSERT_TRUE(scalar(static_cast<std::int64_t>(c) + run.delta)) << static_cast<std::uint32_t>(c);
      ASSERT_EQ(upper_case(c).size, 1u) << static_cast<std::uint32_t>(c);
    }
  }
  // The longer mappings are sorted by source character, and each one does expand to two or more
  // characters.
  const auto several = upper_several();
  for (std::size_t i = 0; i < several.size(); ++i) {
    if (i > 0) {
      ASSERT_LT(several[i - 1].from, several[i].from) << i;
    }
    const UpperCase upper = upper_case(several[i].from);
    ASSERT_GE(upper.size, 2u) << i;
    for (std::size_t k = 0; k < upper.size; ++k) ASSERT_TRUE(scalar(upper.chars[k])) << i;
  }
}

// The upper-casing and UTF-8 pass apply to automatic labels only. A name ending in a byte that is
// not valid UTF-8 shows U+FFFD in its place.
TEST(Describing, TheLabelIsUpperCasedAndUtf8) {
  Session session(sample());
  expect_labels(session, {
      {"accented verb", verb("\u00E9tire"), {moved(FILTER)}, "\u00C9tire block \u201CFilter\u201D"},
      {"sharp s", verb("\u00DF"), {moved(FILTER)}, "SS block \u201CFilter\u201D"},
      {"verbatim untouched", Label::Verbatim{"\u00DF"}, {moved(FILTER)}, "\u00DF"},
      {"a host name that is not UTF-8", verb("Rename"), {retitle(FILTER, "a\xC3")},
       "Rename block \u201CFilter\u201D to \u201Ca\uFFFD\u201D"},
  });
}

TEST(Called, BetweenAndNonblank) {
  EXPECT_EQ(called("block", "  Filter \n"), "block \u201CFilter\u201D");
  EXPECT_EQ(called("pin type", std::nullopt), "untitled pin type");
  // An ideographic space counts as white space, so the name is blank.
  EXPECT_EQ(called("area", "\u3000"), "untitled area");
  EXPECT_EQ(called("area", ""), "untitled area");

  EXPECT_EQ(nonblank(std::nullopt), std::nullopt);
  EXPECT_EQ(nonblank(" \t"), std::nullopt);
  EXPECT_EQ(nonblank("\u00A0x y\u2003"), "x y");

  const doc::Document document = sample();
  EXPECT_EQ(between(document, OUT, IN), "from Filter:out to c:in");
  // A port of the root has no owner block; pin 99 is absent.
  EXPECT_EQ(between(document, PORT, doc::PinId{99}), "from untitled block:untitled pin to untitled block:untitled pin");
  // Block 3's title is blank and pin 8's owner 42 is absent, so both ends read "untitled block".
  // Pin 7's name is trimmed to "x".
  const doc::Document orphan = DocBuilder().block(3, 0, cells(0, 0, 8, 16), " ").pin(7, 3, {}, " x ").pin(8, 42, {}, "y").build();
  EXPECT_EQ(between(orphan, doc::PinId{7}, doc::PinId{8}), "from untitled block:x to untitled block:y");

  // debug_quote wraps the text in quotes and escapes the inner quote with a backslash.
  EXPECT_EQ(debug_text(Label::Verbatim{"a\"b"}), "Verbatim(\"a\\\"b\")");
  EXPECT_EQ(debug_text(verb(EDIT)), "Automatic(\"Edit\")");
}

}  // namespace
}  // namespace quernel::editor::edit::describe
