/*
 * Tests the naming edits and the MaterialPin proofs against one sample document. Each edit runs
 * inside a Session: apply is used where the ops must fold and the resulting document is checked,
 * and push where only the pushed ops matter, a push leaving the document as it was for the next
 * one. Cases compare whole op lists, so op order (text before widening, label removal before
 * unnaming) is part of what is tested. Table-driven loops put rename_pin and retype_pin through
 * identical cases.
 */
#include "editor/edit/naming.h"

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "doc/doc_index.h"
#include "doc/op_codes.h"
#include "doc/out_of_extent.h"
#include "editor/testing/assertions.h"
#include "editor/testing/doc_print.h"
#include "editor/testing/fixture.h"

namespace quernel::editor::edit {
namespace {

using editor::testing::cells;
using editor::testing::DocBuilder;
using editor::testing::folded;
using editor::testing::Session;
using Ops = std::vector<doc::OpCodes>;
using Edit = std::function<void(doc::DocView, doc::CommitBuilder&)>;

constexpr doc::BlockId FILTER{1};
constexpr doc::BlockId LOCKED{2};
constexpr doc::PinId OUT{10};
constexpr doc::PinId LOCKED_PIN{11};
constexpr doc::PinId PORT{12};
constexpr doc::PinId ORPHAN{13};
constexpr doc::RouteId CLK{20};
constexpr doc::RouteLabelId FIRST_LABEL{30};
constexpr doc::RouteLabelId SECOND_LABEL{31};
constexpr doc::TextId NOTE{40};
constexpr doc::AreaId ZONE{50};

// Block 1 "Filter" (type "SVF") owns pin 10 "out" with a body 3 cells wide
// at (5, 6), 2 high; the locked block 2 owns pin 11; pin 12 is a port of
// the root and pin 13 names an owner the document lacks. Wire 20 "clk"
// carries labels 30 and 31; text box 40 holds "hello"; area 50 is "Zone".
doc::Document sample() {
  DocBuilder builder;
  builder.block(1, 0, cells(0, 0, 8, 16), "Filter")
      .locked_block(2, 0, cells(20, 0, 8, 16), "Held")
      .pin(10, 1, {doc::PinSide::East, 0}, "out", cells(5, 6, 3, 2))
      .pin(11, 2, {doc::PinSide::West, 0}, "in")
      .pin(12, 0, {doc::PinSide::West, 0}, "port")
      .pin(13, 99, {doc::PinSide::West, 0}, "stray")
      .route(20, 0, 10, 11)
      .label(30, 20)
      .label(31, 20);
  // The filter block and clk route are copied out of a build, changed and put back: the type label
  // and the set title side and offset let the title tests show those fields survive a rename.
  doc::Block filter = *builder.build().block(FILTER);
  filter.type_label.name = "SVF";
  filter.title.side = doc::LabelSide::Bottom;
  filter.title.offset = doc::FracVal{7};
  doc::Route clk = *builder.build().route(CLK);
  clk.name = "clk";
  doc::Text note;
  note.text = "hello";
  doc::Area zone;
  zone.title.name = "Zone";
  return builder.put(FILTER, filter).put(CLK, clk).put(NOTE, note).put(ZONE, zone).build();
}

// Reports a missing proof as a non-fatal failure naming the pin.
MaterialPin proof(const doc::Document& document, doc::PinId pin) {
  const auto taken = MaterialPin::of(document, pin);
  EXPECT_TRUE(taken.has_value()) << doc::display_text(pin);
  return *taken;
}

TEST(MaterialPin, HandedOutUnlessThePinIsAbsentOrItsBlockLocked) {
  const doc::Document document = sample();
  struct Case {
    doc::PinId pin;
    bool proof;
  };
  // A pin whose owner block is absent still gets a proof; only an absent pin or one on a locked
  // block is refused.
  for (const Case c : {Case{OUT, true}, {LOCKED_PIN, false}, {PORT, true}, {ORPHAN, true}, {doc::PinId{99}, false}})
    EXPECT_EQ(MaterialPin::of(document, c.pin).has_value(), c.proof) << doc::display_text(c.pin);
  EXPECT_EQ(debug_text(proof(document, OUT)), "MaterialPin(p10)");

  // of_each keeps the input order of the pins it proves and drops the rest, so PORT comes before
  // OUT here.
  const std::vector<doc::PinId> group = {PORT, LOCKED_PIN, doc::PinId{99}, OUT};
  const auto proofs = MaterialPin::of_each(document, group);
  ASSERT_EQ(proofs.size(), 2u);
  EXPECT_EQ(proofs[0].pin(), PORT);
  EXPECT_EQ(proofs[1].pin(), OUT);
  const std::vector<doc::PinId> held = {LOCKED_PIN};
  // A group with no provable pin gives an empty list.
  EXPECT_TRUE(MaterialPin::of_each(document, held).empty());
}

TEST(MaterialPin, AnUnlockedBlockGivesItsPinsProofsAgain) {
  Session session(sample());
  ASSERT_FALSE(MaterialPin::of(session.document(), LOCKED_PIN));
  // The lock is lifted with a plain block update; a proof taken afterwards is accepted by
  // rename_pin.
  ASSERT_TRUE(folded(session.fold({doc::op::update(LOCKED, doc::BlockUpdate::Locked{false})})));
  const MaterialPin unlocked = proof(session.document(), LOCKED_PIN);
  // Width 0 is never wider than a body, so this rename asks for no widening.
  ASSERT_TRUE(folded(session.apply([&](doc::DocView v, doc::CommitBuilder& b) { rename_pin(v.doc, unlocked, "inp", 0, b); })));
  EXPECT_EQ(session.document().pin(LOCKED_PIN)->name, "inp");
}

// rename_pin and retype_pin differ only in the field they write.
struct PinText {
  const char* what;
  void (*edit)(const doc::Document&, MaterialPin, std::string_view, std::uint32_t, doc::CommitBuilder&);
  doc::SharedText doc::Pin::*field;
  // Builds the update the edit is expected to push for a given text, so expected op lists can be
  // written once for both edits.
  doc::PinUpdate (*patch)(std::string);
};
const PinText pin_texts[] = {
    {"rename_pin", rename_pin, &doc::Pin::name, [](std::string s) -> doc::PinUpdate { return doc::PinUpdate::Name{s}; }},
    {"retype_pin", retype_pin, &doc::Pin::type_name,
     [](std::string s) -> doc::PinUpdate { return doc::PinUpdate::TypeName{s}; }},
};

TEST(RenamePin, WritesTheTextThenWidensTheBodyButNeverNarrowsIt) {
  for (const PinText& t : pin_texts) {
    doc::Pin stored = *sample().pin(OUT);
    stored.type_name = "out";  // both fields start as "out"
    // Only the owner block and the pin are kept, so nothing else in the sample can bear on the
    // ops.
    const doc::Document document = DocBuilder().block(1, 0, cells(0, 0, 8, 16)).put(OUT, stored).build();
    const doc::GridRect wide = cells(5, 6, 9, 2);
    struct Case {
      std::string text;
      std::uint32_t width;
      Ops ops;
    };
    // The body starts 3 wide: width 9 widens it to `wide` after the text op, widths 1 and 3 leave
    // it, and unchanged text at width 9 pushes only the widening; empty and space-only texts are
    // written as passed, since pin texts have no blank rule.
    const std::vector<Case> cases = {
        {"output", 9, {doc::op::update(OUT, t.patch("output")), doc::op::update(OUT, doc::PinUpdate::Rect{wide})}},
        {"o", 1, {doc::op::update(OUT, t.patch("o"))}},
        {"out", 9, {doc::op::update(OUT, doc::PinUpdate::Rect{wide})}},
        {"out", 3, {}},
        {"", 0, {doc::op::update(OUT, t.patch(""))}},
        {" ", 0, {doc::op::update(OUT, t.patch(" "))}},
    };
    // Each case starts a new Session on the same document, so no case sees an earlier one's
    // changes.
    for (const Case& c : cases) {
      Session session(document);
      const MaterialPin p = proof(document, OUT);
      const auto ops = session.apply([&](doc::DocView v, doc::CommitBuilder& b) { t.edit(v.doc, p, c.text, c.width, b); });
      ASSERT_TRUE(folded(ops)) << t.what;
      EXPECT_EQ(*ops, c.ops) << t.what << " to \"" << c.text << "\" at width " << c.width;
      const doc::Pin& after = *session.document().pin(OUT);
      EXPECT_EQ(after.*t.field, c.text) << t.what;
      EXPECT_EQ(after.rect, c.width > 3 ? wide : stored.rect) << t.what;
    }
  }
}

TEST(RenamePin, AWidthBeyondTheExtentLeavesTheBodyButTheTextGoes) {
  const doc::Document document = sample();
  const MaterialPin p = proof(document, OUT);
  for (const PinText& t : pin_texts) {
    Session session(document);
    // One cell past the extent: in_extent refuses the widened rect, yet the text op is still
    // pushed.
    const auto too_wide = static_cast<std::uint32_t>(doc::DOCUMENT_EXTENT + 1);
    EXPECT_EQ(session.push([&](doc::DocView v, doc::CommitBuilder& b) { t.edit(v.doc, p, "wide", too_wide, b); }),
              Ops{doc::op::update(OUT, t.patch("wide"))})
        << t.what;
    // Both pushes read the same unchanged document: the name already reads "out", so its only op
    // is the widening, which an extent-wide body passes; the type line differs and adds its text
    // op, making two.
    const auto widest = static_cast<std::uint32_t>(doc::DOCUMENT_EXTENT);
    EXPECT_EQ(session.push([&](doc::DocView v, doc::CommitBuilder& b) { t.edit(v.doc, p, "out", widest, b); }).size(),
              t.field == &doc::Pin::name ? 1u : 2u)
        << t.what;
  }
}

TEST(RenamePin, AnAbsentPinTakesNothing) {
  const doc::Document document = sample();
  // The proof comes from the sample but is used on a document without pin 10: holding a proof does
  // not keep the pin, and every edit stops at the failed lookup.
  const MaterialPin p = proof(document, OUT);
  Session session(DocBuilder().block(1, 0, cells(0, 0, 8, 16)).build());
  for (const PinText& t : pin_texts)
    EXPECT_TRUE(session.push([&](doc::DocView v, doc::CommitBuilder& b) { t.edit(v.doc, p, "x", 9, b); }).empty());
  EXPECT_TRUE(session.push([&](doc::DocView v, doc::CommitBuilder& b) { set_tag(v.doc, p, "J1", b); }).empty());
}

TEST(SetTag, WritesTheTagWithoutWideningTheBody) {
  // Pin 5 is a root port made without a body rect, so its width reads 0 before and after the tag.
  Session session(DocBuilder().pin(5, 0, {doc::PinSide::West, 0}, "p").build());
  const MaterialPin p = proof(session.document(), doc::PinId{5});
  const auto tag = [&](std::string text) {
    return session.apply([&, text](doc::DocView v, doc::CommitBuilder& b) { set_tag(v.doc, p, text, b); });
  };
  auto ops = tag("J1");
  ASSERT_TRUE(folded(ops));
  EXPECT_EQ(*ops, Ops{doc::op::update(doc::PinId{5}, doc::PinUpdate::Tag{"J1"})});
  EXPECT_EQ(session.document().pin(doc::PinId{5})->rect.size.w, 0u);
  EXPECT_TRUE(tag("J1")->empty());
  // An empty tag is written as passed, which clears it.
  ops = tag("");
  EXPECT_EQ(*ops, Ops{doc::op::update(doc::PinId{5}, doc::PinUpdate::Tag{""})});
  EXPECT_EQ(session.document().pin(doc::PinId{5})->tag, "");
}

TEST(RenameTitle, WritesOnlyTheNameOfABlockOrAreaTitle) {
  Session session(sample());
  const auto rename = [&](TitleTarget target, std::string name) {
    return session.apply([=](doc::DocView v, doc::CommitBuilder& b) { rename_title(v.doc, target, name, b); });
  };
  EXPECT_TRUE(rename(doc::BlockId{99}, "x")->empty());
  EXPECT_TRUE(rename(doc::AreaId{99}, "x")->empty());
  EXPECT_TRUE(rename(FILTER, "Filter")->empty());
  EXPECT_TRUE(rename(ZONE, "Zone")->empty());

  EXPECT_EQ(*rename(FILTER, "Notch"),
            Ops{doc::op::update(FILTER, doc::BlockUpdate::Title{doc::LabelUpdate::Name{"Notch"}})});
  const doc::Label& title = session.document().block(FILTER)->title;
  // Only the name changed: the side and offset set in sample() and the false flag are intact, and
  // the type label is untouched.
  EXPECT_EQ(title, (doc::Label{"Notch", doc::LabelSide::Bottom, doc::FracVal{7}, false}));
  EXPECT_EQ(session.document().block(FILTER)->type_label.name, "SVF");

  // Titles have no blank rule: spaces and then the empty string are written as names.
  EXPECT_EQ(*rename(ZONE, "  "), Ops{doc::op::update(ZONE, doc::AreaUpdate::Title{doc::LabelUpdate::Name{"  "}})});
  EXPECT_EQ(session.document().area(ZONE)->title.name, "  ");
  ASSERT_TRUE(folded(rename(ZONE, "")));
  EXPECT_EQ(session.document().area(ZONE)->title.name, "");
}

TEST(RenameType, WritesTheTypeLabelAndLeavesTheTitle) {
  Session session(sample());
  const doc::Block before = *session.document().block(FILTER);
  const auto ops = session.apply([](doc::DocView v, doc::CommitBuilder& b) { rename_type(v.doc, FILTER, "Ladder", b); });
  ASSERT_TRUE(folded(ops));
  EXPECT_EQ(*ops, Ops{doc::op::update(FILTER, doc::BlockUpdate::TypeLabel{doc::LabelUpdate::Name{"Ladder"}})});
  EXPECT_EQ(session.document().block(FILTER)->type_label.name, "Ladder");
  EXPECT_EQ(session.document().block(FILTER)->title, before.title);
  EXPECT_TRUE(session.push([](doc::DocView v, doc::CommitBuilder& b) { rename_type(v.doc, FILTER, "Ladder", b); }).empty());
  EXPECT_TRUE(session.push([](doc::DocView v, doc::CommitBuilder& b) { rename_type(v.doc, doc::BlockId{99}, "x", b); }).empty());
}

TEST(RenameRoute, RefusesBlankNamesAndKeepsSurroundingSpaces) {
  Session session(sample());
  const auto rename = [&](doc::RouteId route, std::string name) {
    return session.apply([=](doc::DocView v, doc::CommitBuilder& b) { rename_route(v.doc, route, name, b); });
  };
  // Blank includes tabs and non-ASCII spaces as well as the empty string; each is refused with
  // nothing pushed.
  for (const char* blank : {"", "   ", "\t\u3000\u00A0"}) EXPECT_TRUE(rename(CLK, blank)->empty()) << blank;
  EXPECT_TRUE(rename(CLK, "clk")->empty());
  EXPECT_TRUE(rename(doc::RouteId{99}, "x")->empty());
  // Surrounding spaces are kept: the name is compared and stored without trimming.
  EXPECT_EQ(*rename(CLK, " clock "), Ops{doc::op::update(CLK, doc::RouteUpdate::Name{" clock "})});
  EXPECT_EQ(session.document().route(CLK)->name, " clock ");
}

TEST(EditText, WritesContentAndDeletesABoxLeftBlank) {
  Session session(sample());
  const auto edit = [&](std::string content) {
    return session.apply([=](doc::DocView v, doc::CommitBuilder& b) { edit_text(v.doc, NOTE, content, b); });
  };
  EXPECT_EQ(*edit("two\nlines"), Ops{doc::op::update(NOTE, doc::TextUpdate::Text{"two\nlines"})});
  EXPECT_EQ(session.document().text(NOTE)->text, "two\nlines");
  EXPECT_TRUE(edit("two\nlines")->empty());
  // Blank content, a newline included, removes the box instead of updating it.
  EXPECT_EQ(*edit("  \n "), Ops{doc::op::remove(NOTE)});
  EXPECT_EQ(session.document().text(NOTE), nullptr);
  // Once the box is gone its id finds no record, so a later edit pushes nothing rather than
  // recreating it.
  EXPECT_TRUE(edit("back")->empty());
}

TEST(ClearWireLabel, UnnamesTheWireOnceAndLeavesItsOtherLabels) {
  Session session(sample());
  const auto clear = [&](doc::RouteLabelId label) {
    return session.apply([=](doc::DocView v, doc::CommitBuilder& b) { clear_wire_label(v.doc, label, b); });
  };
  // The label removal comes first, then the wire's name is cleared in the same commit.
  EXPECT_EQ(*clear(FIRST_LABEL), (Ops{doc::op::remove(FIRST_LABEL), doc::op::update(CLK, doc::RouteUpdate::Name{""})}));
  EXPECT_EQ(session.document().route(CLK)->name, "");
  EXPECT_NE(session.document().route_label(SECOND_LABEL), nullptr);
  // The wire is already unnamed, so clearing the second label pushes only its removal.
  EXPECT_EQ(*clear(SECOND_LABEL), Ops{doc::op::remove(SECOND_LABEL)});
  EXPECT_TRUE(clear(FIRST_LABEL)->empty());

  // A whitespace name is a name: the wire is still unnamed.
  doc::Route spaced = *sample().route(CLK);
  spaced.name = " ";
  Session other(DocBuilder().route(20, 0, 10, 11).label(30, 20).put(CLK, spaced).build());
  // The name " " is not empty, so it is cleared along with the label removal, giving two ops.
  EXPECT_EQ(other.push([](doc::DocView v, doc::CommitBuilder& b) { clear_wire_label(v.doc, FIRST_LABEL, b); }).size(), 2u);
}

TEST(TextEdits, TextThatIsNotUtf8PushesNothingAtAll) {
  const doc::Document document = sample();
  const MaterialPin p = proof(document, OUT);
  const std::string bad = "na\xFFme";
  const std::vector<std::pair<const char*, Edit>> edits = {
      {"rename_pin", [&](doc::DocView v, doc::CommitBuilder& b) { rename_pin(v.doc, p, bad, 9, b); }},
      {"retype_pin", [&](doc::DocView v, doc::CommitBuilder& b) { retype_pin(v.doc, p, bad, 9, b); }},
      {"set_tag", [&](doc::DocView v, doc::CommitBuilder& b) { set_tag(v.doc, p, bad, b); }},
      {"rename_title", [&](doc::DocView v, doc::CommitBuilder& b) { rename_title(v.doc, FILTER, bad, b); }},
      {"rename_title area", [&](doc::DocView v, doc::CommitBuilder& b) { rename_title(v.doc, ZONE, bad, b); }},
      {"rename_type", [&](doc::DocView v, doc::CommitBuilder& b) { rename_type(v.doc, FILTER, bad, b); }},
      {"rename_route", [&](doc::DocView v, doc::CommitBuilder& b) { rename_route(v.doc, CLK, bad, b); }},
      {"edit_text", [&](doc::DocView v, doc::CommitBuilder& b) { edit_text(v.doc, NOTE, bad, b); }},
      {"edit_text truncated", [&](doc::DocView v, doc::CommitBuilder& b) { edit_text(v.doc, NOTE, " \xE2\x80", b); }},
  };
  Session session(document);
  // One Session serves every edit, since none should change anything; the truncated case starts
  // with a space, showing the UTF-8 test runs before edit_text's blank test could delete the box.
  for (const auto& [what, edit] : edits) EXPECT_TRUE(session.push(edit).empty()) << what;
}

}  // namespace
}  // namespace quernel::editor::edit
