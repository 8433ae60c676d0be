/*
 * Tests embed end to end through a Session. Each case builds a target and an arriving document,
 * runs embed as one applied commit through embed_into, then checks the folded ops by narration,
 * the landed records and the allocator. The cases cover the drop point and title, fresh ids for
 * the arriving root content, and the block growing past five rows of ports. They also cover
 * refusals that push nothing and leave the allocator as it was, and names that are not UTF-8,
 * repaired so the block still round-trips and pastes.
 */
#include "editor/edit/embed.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "doc/doc_index.h"
#include "doc/op_codes.h"
#include "editor/edit/clipboard_paste.h"
#include "editor/edit/testing/round_trip.h"
#include "editor/testing/assertions.h"
#include "editor/testing/fixture.h"
#include "trace/recording_subscriber.h"

namespace quernel::editor::edit {
namespace {

using editor::testing::cells;
using editor::testing::DocBuilder;
using editor::testing::folded;
using editor::testing::narrate;
using editor::testing::Session;

using Narration = std::vector<std::string>;

constexpr doc::PinSide W = doc::PinSide::West;
constexpr doc::PinSide E = doc::PinSide::East;

// What one embed call gave: the returned block id, and the session's result of applying its commit
// (the folded ops or a fold error).
struct Embedded {
  doc::BlockId id;
  std::expected<std::vector<doc::OpCodes>, doc::FoldError> ops;
};

// Runs embed as the whole of one commit, so the narrated ops are exactly what embed pushed; `ids`
// is the caller's allocator, which embed advances only when it succeeds.
Embedded embed_into(Session& session, Scope scope, const doc::Document& arriving, geom::Pos2 at,
                    doc::Allocator& ids, std::string_view name = "Filter") {
  Embedded out;
  out.ops = session.apply([&](doc::DocView view, doc::CommitBuilder& b) {
    out.id = embed(view, scope, arriving, name, at, ids, b);
  });
  return out;
}

// An arriving document with n ports at its root, ids 10, 11, ...
doc::Document ports(std::uint32_t n) {
  // Port i sits West for even i and East for odd i, at row i / 2, with body cells(i, 0, 5, 2); for
  // n = 4 the slots are W0, E0, W1, E1.
  DocBuilder builder;
  for (std::uint32_t i = 0; i < n; ++i)
    builder.pin(10 + i, 0, {i % 2 ? E : W, i / 2}, "port", cells(static_cast<std::int32_t>(i), 0, 5, 2));
  return builder.build();
}

TEST(Embed, ANewBlockAtTheDropPointNamedAsToldWithThePortsAsItsPins) {
  Session session(DocBuilder().block(1, 0, cells(0, 0, 40, 40)).block(2, 0, cells(60, 0, 8, 16)).build());
  doc::Allocator ids = session.document().ids();
  // The drop point falls between cells: the 120 x 240 px box is 8 x 16 cells, so a cell is 15 px;
  // 22.4 / 15 ≈ 1.49 goes to cell 1 and 37.6 / 15 ≈ 2.51 to cell 3, giving cells(1, 3, 8, 16).
  const Embedded embedded = embed_into(session, Scope::of_block(doc::BlockId{1}), ports(2), {22.4f, 37.6f}, ids,
                                       " Block 1 ");
  ASSERT_TRUE(folded(embedded.ops));
  // Blocks 1 and 2 exist, so the new block takes 3; the target has no pins, so the two ports
  // become pins 1 and 2.
  EXPECT_EQ(embedded.id, doc::BlockId{3});
  EXPECT_EQ(narrate(*embedded.ops), (Narration{"block b3 create", "pin p1 create", "pin p2 create"}));
  const doc::Block& block = *session.document().block(embedded.id);
  EXPECT_EQ(block.parent, doc::BlockId{1});
  EXPECT_EQ(block.rect, cells(1, 3, 8, 16));
  // The title keeps its surrounding spaces: embed does not trim the name.
  EXPECT_EQ(block.title, (doc::Label{" Block 1 ", doc::LabelSide::Bottom, {}, false}));
  EXPECT_EQ(block.type_label, (doc::Label{"", doc::LabelSide::Top, {}, false}));
  EXPECT_FALSE(block.locked);
  EXPECT_EQ(block.icon, doc::Icon{});
  // The ports' order of ids gives the places; the bodies stay as they were.
  EXPECT_EQ(session.document().pin(doc::PinId{1})->slot, (doc::PinSlot{W, 0}));
  EXPECT_EQ(session.document().pin(doc::PinId{2})->slot, (doc::PinSlot{E, 0}));
  EXPECT_EQ(session.document().pin(doc::PinId{2})->owner, embedded.id);
  EXPECT_EQ(session.document().pin(doc::PinId{2})->rect, cells(1, 0, 5, 2));
  // The caller's allocator now holds the minted ids.
  EXPECT_EQ(ids.blocks, 3u);
  EXPECT_EQ(ids.pins, 2u);
}

TEST(Embed, TheRootContentLandsInsideWithFreshIdsLeavingTheTargetAlone) {
  // Block 1 of the target owns pin 10; the arriving document numbers its
  // own block 1 and port 10 alike, and nests a wire and a text in block 1.
  const doc::Document target = DocBuilder().block(1, 0, cells(0, 0, 8, 16)).pin(10, 1, {W, 0}).build();
  const doc::Document arriving = DocBuilder()
                                     .block(1, 0, cells(4, 4, 8, 16))
                                     .pin(2, 1, {W, 0})
                                     .pin(3, 1, {E, 0})
                                     .route(4, 1, 2, 3, {{{6, 6}, true}})
                                     .label(5, 4, 99)
                                     .text(6, 1)
                                     .pin(10, 0, {W, 0})
                                     .build();
  Session session(target);
  doc::Allocator ids = session.document().ids();
  // Embedded at the root; the arriving ids 1 and 10 clash with the target's, so everything lands
  // renumbered from the target's counters.
  const Embedded embedded = embed_into(session, Scope::root(), arriving, {300.0f, 0.0f}, ids);
  ASSERT_TRUE(folded(embedded.ops));
  const doc::Document& after = session.document();
  // The new block (2) comes before its contents: block 3, pins 11 to 13.
  EXPECT_EQ(embedded.id, doc::BlockId{2});
  // The new block is created first, then its landed contents by kind: blocks, pins, the wire, its
  // label, the text.
  EXPECT_EQ(narrate(*embedded.ops),
            (Narration{"block b2 create", "block b3 create", "pin p11 create", "pin p12 create", "pin p13 create",
                       "route r1 create", "route-label x1 create", "text t1 create"}));
  // Target block 1, the new block 2 and block 3, the copy of arriving block 1.
  EXPECT_EQ(after.content().blocks.size(), 3u);
  // The target's own block 1 and pin 10 are untouched by the landing.
  EXPECT_EQ(*after.block(doc::BlockId{1}), *target.block(doc::BlockId{1}));
  EXPECT_EQ(*after.pin(doc::PinId{10}), *target.pin(doc::PinId{10}));
  const doc::Block& child = *after.block(doc::BlockId{3});
  EXPECT_EQ(child.parent, embedded.id);
  // The nested block keeps its own place, as the landing offset is zero.
  EXPECT_EQ(child.rect, cells(4, 4, 8, 16));
  EXPECT_EQ(after.pin(doc::PinId{11})->owner, doc::BlockId{3});
  EXPECT_EQ(after.pin(doc::PinId{12})->owner, doc::BlockId{3});
  // Arriving pins 2 and 3 stay on the copied block as 11 and 12; root port 10 becomes pin 13 of
  // the new block.
  EXPECT_EQ(after.pin(doc::PinId{13})->owner, embedded.id);
  const doc::Route& wire = *after.route(doc::RouteId{1});
  EXPECT_EQ(wire.owner, doc::BlockId{3});
  // The wire's ends are remapped to the new pin ids.
  EXPECT_EQ(wire.from, doc::PinId{11});
  EXPECT_EQ(wire.to, doc::PinId{12});
  EXPECT_EQ(wire.waypoints, (std::vector<doc::Waypoint>{{{6, 6}, true}}));
  // Label 5 follows route 4 to route 1 and keeps its place value 99.
  EXPECT_EQ(*after.route_label(doc::RouteLabelId{1}), (doc::RouteLabel{doc::RouteId{1}, doc::FracVal{99}}));
  EXPECT_EQ(after.text(doc::TextId{1})->owner, doc::BlockId{3});
}

TEST(Embed, PortsPastFiveRowsGrowTheBlockOnce) {
  struct Case {
    std::uint32_t ports;
    std::uint32_t height;
  };
  // Ports alternate sides by row i / 2, so 10 ports fill rows 0 to 4 and fit the 16-cell block; 11
  // and 12 ports reach row 5 and give height 20, and 13 reach row 6 and give 22.
  for (const Case c : {Case{0, 16}, Case{10, 16}, Case{11, 20}, Case{12, 20}, Case{13, 22}}) {
    SCOPED_TRACE(c.ports);
    Session session{doc::Document()};
    // Empty document and fresh allocator: pin ids start at 1, so the last port is pin c.ports.
    doc::Allocator ids;
    trace::RecordingSubscriber recording;
    // Any trace event recorded during the embed fails the check below.
    trace::ScopedSubscriber on(recording);
    const Embedded embedded = embed_into(session, Scope::root(), ports(c.ports), {0.0f, 0.0f}, ids);
    ASSERT_TRUE(folded(embedded.ops));
    EXPECT_EQ(session.document().block(embedded.id)->rect, cells(0, 0, 8, c.height));
    // One block create, one create per port, and one more op only when the block grew.
    EXPECT_EQ(embedded.ops->size(), 1 + c.ports + (c.height != 16 ? 1 : 0));
    if (c.ports > 0) {
      const doc::PinSlot last{(c.ports - 1) % 2 ? E : W, (c.ports - 1) / 2};
      EXPECT_EQ(session.document().pin(doc::PinId{c.ports})->slot, last);
    }
    EXPECT_TRUE(recording.events().empty());
  }
}

TEST(Embed, NothingWhenIdsOrTheExtentRunOut) {
  // Landing this needs one block id past the new block's and one pin id.
  const doc::Document arriving = DocBuilder().block(1, 0, cells(0, 0, 8, 16)).pin(2, 0, {W, 0}).build();
  doc::Block far;
  // Near the extent's edge of 1048576 cells yet inside it; the zero landing offset leaves it
  // there.
  far.rect = cells(1048570, 0, 8, 16);
  const doc::Document far_inside = DocBuilder().put(doc::BlockId{1}, far).build();
  struct Case {
    std::string name;
    const doc::Document& arriving;
    geom::Pos2 at;
    doc::Allocator ids;
  };
  // Each case must leave the ops empty and the allocator equal to its start; the first field
  // counts blocks and the second pins. 15 px times 1048577 drops on cell 1048577, one past the
  // extent.
  const std::vector<Case> cases = {
      {"no block id left", arriving, {0, 0}, doc::Allocator{UINT32_MAX, 0, 0, 0, 0, 0, 0}},
      {"room for the new block, not for its child", arriving, {0, 0}, doc::Allocator{UINT32_MAX - 1, 0, 0, 0, 0, 0, 0}},
      {"no pin id left", arriving, {0, 0}, doc::Allocator{0, UINT32_MAX, 0, 0, 0, 0, 0}},
      {"a drop point past the extent", arriving, {15.0f * 1048577.0f, 0}, doc::Allocator{}},
      {"an infinite drop point", arriving, {0, std::numeric_limits<float>::infinity()}, doc::Allocator{}},
  };
  // One session serves every case, since a refusal changes nothing in it.
  Session session(DocBuilder().block(1, 0, cells(0, 0, 8, 16)).build());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    doc::Allocator ids = c.ids;
    const Embedded embedded = embed_into(session, Scope::root(), c.arriving, c.at, ids);
    EXPECT_EQ(embedded.id, doc::BlockId{});
    ASSERT_TRUE(folded(embedded.ops));
    EXPECT_TRUE(embedded.ops->empty());
    EXPECT_EQ(ids, c.ids);
  }
  // The far block itself still fits; its place never shifts, so it lands.
  doc::Allocator ids = session.document().ids();
  // Succeeds: the far block's corner and size stay within the extent where it lands.
  EXPECT_NE(embed_into(session, Scope::root(), far_inside, {0, 0}, ids).id, doc::BlockId{});
}

// A host may name the document with bytes that are not UTF-8: the title is
// repaired as text, so that the embedded block copies and pastes like any.
TEST(Embed, ANameThatIsNotUtf8IsRepairedAndTheBlockTravels) {
  struct Case {
    std::string name;
    std::string title;
  };
  // Each pair gives the name as raw bytes and the title expected after repair; the last name stays
  // as given.
  const Case cases[] = {
      {"caf\xE9.json", "caf\uFFFD.json"},
      {"\xC0\xAF\xF0\x9F\x98", "\uFFFD\uFFFD\uFFFD"},
      {"caf\u00E9.json", "caf\u00E9.json"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    Session session(doc::Document{});
    doc::Allocator ids = session.document().ids();
    const Embedded embedded = embed_into(session, Scope::root(), ports(2), {0, 0}, ids, c.name);
    ASSERT_TRUE(folded(embedded.ops));
    EXPECT_EQ(session.document().block(embedded.id)->title.name, c.title);
    // The document with the repaired title is written and read back equal.
    EXPECT_TRUE(editor::testing::round_trips(session.document()));

    // A copy of the block, written, read back and pasted, lands a block of
    // the same title with its two pins.
    const doc::DocView view = session.view();
    const std::vector<Target> block = {embedded.id};
    // A copy holding the block alone must itself read back.
    ASSERT_TRUE(editor::testing::copy_reads_back(view, block));
    // The clipboard goes through JSON and back before the paste.
    const Clipboard copy = *Clipboard::from_json(
        *Clipboard(Clipboard::V2{Snapshot::of(view.doc, Closure::of(view, block)), Origin::Copy{}}).to_json());
    // ids continues from the embed, so the pasted block is 2 and its pins are 3 and 4.
    const auto pasted = session.apply([&](doc::DocView v, doc::CommitBuilder& b) {
      (void)paste(v, PasteRequest{Scope::root(), {20, 0}, copy, store::DocumentNonce{1}}, &ids, b);
    });
    ASSERT_TRUE(folded(pasted));
    EXPECT_EQ(narrate(*pasted), (Narration{"block b2 create", "pin p3 create", "pin p4 create"}));
    // The pasted copy carries the repaired title unchanged.
    EXPECT_EQ(session.document().block(doc::BlockId{2})->title.name, c.title);
    EXPECT_TRUE(editor::testing::round_trips(session.document()));
  }
}

}  // namespace
}  // namespace quernel::editor::edit
