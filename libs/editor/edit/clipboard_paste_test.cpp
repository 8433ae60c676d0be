/*
 * Runs paste end to end through a test Session. Each case builds, copies or cuts a clipboard and
 * pastes it with paste_into while a recording subscriber captures trace events. It then checks the
 * folded op-codes, the returned roots, the allocator and the resulting document. The helpers
 * omissions and refusal build the expected WARN texts by hand, so each test compares whole
 * messages. The cases cover moves against duplicates, wires kept to their scope, forged snapshots,
 * boundary pins, artwork rounding, refusals and record sharing.
 */
#include "editor/edit/clipboard_paste.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <expected>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "doc/doc_index.h"
#include "doc/op_codes.h"
#include "editor/edit/clipboard_cut.h"
#include "editor/edit/delete.h"
#include "editor/testing/assertions.h"
#include "editor/testing/fixture.h"
#include "trace/recording_subscriber.h"

namespace quernel::editor::edit {
namespace {

using editor::testing::cells;
using editor::testing::DocBuilder;
using editor::testing::folded;
using editor::testing::narrate;
using editor::testing::nested;
using editor::testing::Session;

using Narration = std::vector<std::string>;
using Roots = std::vector<PasteRoot>;

// is_move compares the clipboard's cut origin with the nonce it is given, so passing kElsewhere
// turns a cut of this session into a duplicate.
constexpr store::DocumentNonce kHere{123};
constexpr store::DocumentNonce kElsewhere{456};
constexpr doc::PinSide W = doc::PinSide::West;
constexpr doc::PinSide E = doc::PinSide::East;
// B30 exists in the nested() fixture and serves as the paste scope in several tests.
constexpr doc::BlockId B1{1};
constexpr doc::BlockId B2{2};
constexpr doc::BlockId B30{30};

// The fixed tail of every omission warning, as report_omissions formats it.
const std::string kOmitted = "the rest name a boundary or an endpoint that did not travel with them";

// One paste's results: the fold result of the staged ops (a FoldError if the document rejects
// them), the roots paste returned, and every trace event recorded during the paste.
struct Pasted {
  std::expected<std::vector<doc::OpCodes>, doc::FoldError> ops;
  Roots roots;
  std::vector<trace::Record> events;
};

// Pastes onto a fresh builder while recording events, then folds.
Pasted paste_into(Session& session, Scope scope, doc::GridVec drop, const Clipboard& clipboard, doc::Allocator* ids,
                  store::DocumentNonce nonce = kHere) {
  trace::RecordingSubscriber recording;
  trace::ScopedSubscriber on(recording);
  Pasted out;
  // apply folds whatever the lambda pushes onto b and returns only that fold result, so the roots
  // leave the lambda through `out`.
  out.ops = session.apply([&](doc::DocView view, doc::CommitBuilder& b) {
    out.roots = paste(view, PasteRequest{scope, drop, clipboard, nonce}, ids, b);
  });
  // Read after apply returns, so the list includes the warning that insert raises during the
  // paste.
  out.events = recording.events();
  return out;
}

// The origin is Copy, so the paste duplicates even in the same session, as the "a copy" case
// checks.
Clipboard copy_of(Session& session, std::vector<Target> targets) {
  const doc::DocView view = session.view();
  return Clipboard::V2{Snapshot::of(view.doc, Closure::of(view, targets)), Origin::Copy{}};
}

// Cuts from the session's document (nonce kHere) and folds the deletes.
Clipboard cut_of(Session& session, std::vector<Target> targets) {
  // cut returns the clipboard and pushes the deletes onto b; the optional carries the clipboard
  // out of the lambda.
  std::optional<Clipboard> clipboard;
  const auto ops = session.apply(
      [&](doc::DocView view, doc::CommitBuilder& b) { clipboard = cut(view, targets, kHere, b); });
  // A failed fold is only recorded by the EXPECT; the clipboard is still returned.
  EXPECT_TRUE(folded(ops));
  return *clipboard;
}

// Mirrors report_omissions: omissions(4, 4, 3, 4) gives "paste landed 4 of 4 pins and 3 of 4
// wires: " followed by kOmitted.
std::string omissions(std::size_t pins, std::size_t of_pins, std::size_t wires, std::size_t of_wires) {
  return "paste landed " + std::to_string(pins) + " of " + std::to_string(of_pins) + " pins and " +
         std::to_string(wires) + " of " + std::to_string(of_wires) + " wires: " + kOmitted;
}

// The two reasons report_refusal gives, for NoIds and for OutOfExtent.
const std::string kNoIds = "the document has no ids left for them";
const std::string kPastExtent = "a place, size or picture box would leave the grid's extent";

// Every count is "0 of" the size of the snapshot list, from blocks to images; labels and assets
// are not counted.
std::string refusal(const Snapshot& s, const std::string& why) {
  const auto n = [](std::size_t count) { return std::to_string(count); };
  return "paste landed 0 of " + n(s.blocks.size()) + " blocks, 0 of " + n(s.pins.size()) + " pins, 0 of " +
         n(s.routes.size()) + " wires, 0 of " + n(s.texts.size()) + " texts, 0 of " + n(s.areas.size()) +
         " areas and 0 of " + n(s.images.size()) + " images: " + why;
}

doc::Asset svg(std::string_view text) { return doc::Asset::svg(doc::SharedBytes::copy_of(text)); }

// Top-left point first, then the size, each converted from float pixels.
doc::ScreenRect px_box(float x, float y, float w, float h) {
  return {{doc::FracVal::from_pixels(x), doc::FracVal::from_pixels(y)},
          {doc::FracVal::from_pixels(w), doc::FracVal::from_pixels(h)}};
}

TEST(PasteMove, RestoresTheCutUnderItsOwnIdsWithOnlyTheRootRidingTheDrop) {
  Session session(nested().build());
  // Copied before the cut so that the expected document can be rebuilt from the fixture.
  const doc::Document original = session.document();
  const Clipboard clipboard = cut_of(session, {B1});
  // A move makes paste pass a null allocator on, so this copy is never written and must equal
  // `before` afterwards.
  doc::Allocator ids = session.document().ids();
  const doc::Allocator before = ids;
  // Block 1 is the only root, so only it takes the (2, 2) drop; everything nested keeps its place
  // inside it.
  const Pasted pasted = paste_into(session, Scope::of_block(B30), {2, 2}, clipboard, &ids);
  ASSERT_TRUE(folded(pasted.ops));
  EXPECT_EQ(pasted.roots, (Roots{PasteRoot::block(B1)}));
  EXPECT_EQ(ids, before);
  // Wire 38 of block 30 ends on pin 10, which lands two blocks down inside
  // it: a pin of no scope that could draw the wire, so it stays out.
  ASSERT_EQ(pasted.events.size(), 1u);
  // All 4 pins land, but the scope check in joins refuses one of the 4 wires.
  EXPECT_EQ(pasted.events[0].text, omissions(4, 4, 3, 4));
  // The order follows Landing::run: blocks, pins, wires, labels, texts, areas, images, each kind
  // in snapshot order; no pin landed as a port, and no block update appears.
  EXPECT_EQ(narrate(*pasted.ops),
            (Narration{"block b1 create", "block b2 create", "pin p3 create", "pin p4 create", "pin p10 create",
                       "pin p11 create", "route r5 create", "route r12 create", "route r13 create",
                       "route-label x20 create", "route-label x21 create", "route-label x22 create",
                       "text t14 create", "area a15 create", "image i9 create"}));
  // All is as it stood but block 1, now inside block 30 at (2, 2) where
  // block 2 keeps its place, and wire 38 with its label.
  doc::Block moved = *original.block(B1);
  moved.parent = B30;
  moved.rect = cells(2, 2, 40, 40);
  // The fixture with block 1 replaced, minus label 39 and wire 38, which the cut removed and the
  // paste did not restore.
  const auto expected = nested().put(B1, moved).build().try_apply(
      doc::Commit{"gone", {doc::op::remove(doc::RouteLabelId{39}), doc::op::remove(doc::RouteId{38})}});
  ASSERT_TRUE(expected.has_value());
  EXPECT_EQ(session.document(), *expected);
}

// Whether each wire of the document ends on pins of its own scope: its
// ports, or pins of its child blocks.
::testing::AssertionResult wires_join_their_scopes(const doc::Document& document) {
  // Each end must name an existing pin owned either by the wire's own block (a port) or by a block
  // whose parent is that block.
  for (const auto& [id, route] : document.content().routes)
    for (const doc::PinId end : {route->from, route->to}) {
      const doc::Pin* pin = document.pin(end);
      // An owner of 0 is the root scope, which has no block record, so only the direct-owner test
      // can pass for it.
      const doc::Block* owner = pin == nullptr || pin->owner.is_zero() ? nullptr : document.block(pin->owner);
      if (pin == nullptr || (pin->owner != route->owner && (owner == nullptr || owner->parent != route->owner)))
        return ::testing::AssertionFailure() << "wire r" << id.value << " ends on pin p" << end.value
                                             << " outside its scope";
    }
  return ::testing::AssertionSuccess();
}

// A wire lands only between pins of the scope it lands in, whatever the
// envelope says; the others stay out and the warning counts them.
TEST(PasteWires, LandOnlyBetweenPinsOfTheirScope) {
  // Blocks 1 and 2 at the root joined by wire 6; block 5 beside them.
  const doc::Document joined = DocBuilder()
                                   .block(1, 0, cells(0, 0, 8, 16))
                                   .block(2, 0, cells(20, 0, 8, 16))
                                   .block(5, 0, cells(40, 0, 8, 16))
                                   .pin(3, 1, {E, 0})
                                   .pin(4, 2, {W, 0})
                                   .route(6, 0, 3, 4)
                                   .label(7, 6)
                                   .build();
  // A forged envelope: block 10 holding block 11, port p1 of block 10 and
  // pin p2 of block 11. Wire 1 (in block 10, p1 to p2) is sound; wire 2
  // claims block 11 for p1, wire 3 the paste's scope for p2.
  Snapshot forged;
  doc::Block outer;
  outer.rect = cells(0, 0, 8, 16);
  // The inner block differs from the outer only by nesting under block 10.
  doc::Block inner = outer;
  inner.parent = doc::BlockId{10};
  doc::Pin port;
  port.owner = doc::BlockId{10};
  doc::Pin pin = port;
  pin.owner = doc::BlockId{11};
  // Every forged wire runs from p1 to p2; only its owner varies.
  const auto wire = [](std::uint32_t owner) {
    doc::Route r;
    r.owner = doc::BlockId{owner};
    r.from = doc::PinId{1};
    r.to = doc::PinId{2};
    return r;
  };
  forged.blocks = {{doc::BlockId{10}, outer}, {doc::BlockId{11}, inner}};
  forged.pins = {{doc::PinId{1}, port}, {doc::PinId{2}, pin}};
  forged.routes = {{doc::RouteId{1}, wire(10)}, {doc::RouteId{2}, wire(11)}, {doc::RouteId{3}, wire(0)}};
  // The only label hangs on wire 3, which fails the scope check, so the label must drop out with
  // it.
  forged.labels = {{doc::RouteLabelId{1}, doc::RouteLabel{doc::RouteId{3}, {}}}};

  struct Case {
    std::string name;
    std::function<Clipboard(Session&)> clipboard;
    Scope scope;
    // The number of routes in the whole target document afterwards, its own wire 6 included.
    std::size_t wires;
    std::optional<std::string> warning;
  };
  const Case cases[] = {
      {"a cut block moved into another block leaves its wire behind",
       [](Session& s) { return cut_of(s, {B1}); }, Scope::of_block(doc::BlockId{5}), 0, omissions(1, 1, 0, 1)},
      {"a cut block moved back beside its peer takes its wire",
       [](Session& s) { return cut_of(s, {B1}); }, Scope::root(), 1, std::nullopt},
      {"two copied blocks take their wire into another block",
       [](Session& s) { return copy_of(s, {B1, B2}); }, Scope::of_block(doc::BlockId{5}), 2, std::nullopt},
      {"a forged envelope lands only its sound wire",
       [&](Session&) { return Clipboard(Clipboard::V2{forged, Origin::Copy{}}); }, Scope::of_block(doc::BlockId{5}), 2,
       omissions(2, 2, 1, 3)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh session for each case, since the cut variants change the document.
    Session session(joined);
    const Clipboard clipboard = c.clipboard(session);
    doc::Allocator ids = session.document().ids();
    const Pasted pasted = paste_into(session, c.scope, {0, 20}, clipboard, &ids);
    ASSERT_TRUE(folded(pasted.ops));
    // Counts the routes of the whole document, pre-existing wires included.
    EXPECT_EQ(session.document().content().routes.size(), c.wires);
    EXPECT_TRUE(wires_join_their_scopes(session.document()));
    // A label goes with its wire or not at all.
    for (const auto& [id, label] : session.document().content().route_labels)
      EXPECT_NE(session.document().route(label->owner), nullptr);
    if (!c.warning) {
      EXPECT_TRUE(pasted.events.empty());
    } else {
      ASSERT_EQ(pasted.events.size(), 1u);
      EXPECT_EQ(pasted.events[0].text, *c.warning);
    }
  }
}

TEST(PasteMove, OnlyAnIntactCutOfThisDocumentMoves) {
  Session cut_session(nested().build());
  const Clipboard clipboard = cut_of(cut_session, {B2});
  const Snapshot& cut = clipboard.snapshot();
  // Each forged clipboard is the cut with one edit and still claims Cut{kHere}, so only the id
  // tests in is_move can tell it apart.
  const auto forged = [&](const std::function<void(Snapshot&)>& edit) {
    Snapshot snapshot = cut;
    edit(snapshot);
    return Clipboard(Clipboard::V2{snapshot, Origin::Cut{kHere}});
  };
  struct Case {
    std::string name;
    Clipboard clipboard;
    store::DocumentNonce nonce;
    bool move;
  };
  const std::vector<Case> cases = {
      {"the cut, back home", clipboard, kHere, true},
      {"the cut, as pins", Clipboard::PinsV2{cut, Origin::Cut{kHere}}, kHere, true},
      {"another document", clipboard, kElsewhere, false},
      {"a copy", Clipboard::V2{cut, Origin::Copy{}}, kHere, false},
      {"a source back in the document",
       forged([](Snapshot& s) { s.blocks.emplace_back(B1, doc::Block{}); }), kHere, false},
      {"id 0", forged([](Snapshot& s) { s.labels.emplace_back(doc::RouteLabelId{0}, s.labels[0].second); }), kHere,
       false},
      {"an id twice", forged([](Snapshot& s) { s.texts.push_back(s.texts[0]); }), kHere, false},
      {"an id above the document's mark",
       forged([](Snapshot& s) { s.areas.emplace_back(doc::AreaId{500}, s.areas[0].second); }), kHere, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A copy of the post-cut session, so each case starts with block 2 absent.
    Session session = cut_session;
    EXPECT_EQ(is_move(session.document(), c.clipboard, c.nonce), c.move);
    doc::Allocator ids = session.document().ids();
    const Pasted pasted = paste_into(session, Scope::of_block(B30), {1, 0}, c.clipboard, &ids, c.nonce);
    ASSERT_TRUE(folded(pasted.ops));
    ASSERT_FALSE(pasted.roots.empty());
    // A move brings block 2 back; a duplicate mints one past the mark.
    EXPECT_EQ(pasted.roots[0], PasteRoot::block(c.move ? B2 : doc::BlockId{31}));
    // Area 500 never lands under its own id: its entry is above the mark, which rules out a move,
    // and a duplicate mints from the mark.
    EXPECT_LT(session.document().ids().areas, 500u);
    // The pasted text always lands once.
    EXPECT_EQ(session.document().content().texts.size(), 1u);
  }

  // A second paste of the same cut finds the first one's ids and copies.
  Session session = cut_session;
  doc::Allocator ids = session.document().ids();
  // This first paste moves block 2 back home with no drop, so afterwards its ids are held and the
  // clipboard no longer passes is_move.
  ASSERT_TRUE(folded(paste_into(session, Scope::root(), {}, clipboard, &ids).ops));
  EXPECT_FALSE(is_move(session.document(), clipboard, kHere));
  const Pasted again = paste_into(session, Scope::root(), {0, 20}, clipboard, &ids);
  ASSERT_TRUE(folded(again.ops));
  EXPECT_EQ(again.roots[0], PasteRoot::block(doc::BlockId{31}));
  // Block 2 stands at (2, 2), and the duplicate at (2, 22): the same place plus the (0, 20) drop.
  EXPECT_EQ(session.document().block(B2)->rect, cells(2, 2, 8, 16));
  EXPECT_EQ(session.document().block(doc::BlockId{31})->rect, cells(2, 22, 8, 16));
}

TEST(PasteForged, SkipsIdZeroAndRepeatsTheFirstEntryWinning) {
  doc::Block first, second;
  first.rect = cells(0, 0, 8, 16);
  first.title.name = "first";
  second.rect = cells(30, 0, 8, 16);
  second.title.name = "second";
  doc::Pin pin;
  pin.owner = doc::BlockId{5};
  pin.name = "first";
  doc::Pin repeat = pin;
  repeat.name = "second";
  doc::Route wire;
  wire.owner = doc::BlockId{5};
  // A wire from pin 7 to itself inside block 5; pin 7 is a port of block 5, so joins passes.
  wire.from = wire.to = doc::PinId{7};
  Snapshot snapshot;
  // Block 5 twice, then id 0: only the first entry may land, so the name "second" must never
  // appear.
  snapshot.blocks = {{doc::BlockId{5}, first}, {doc::BlockId{5}, second}, {doc::BlockId{0}, second}};
  snapshot.pins = {{doc::PinId{7}, pin}, {doc::PinId{7}, repeat}, {doc::PinId{0}, pin}};
  snapshot.routes = {{doc::RouteId{8}, wire}, {doc::RouteId{8}, wire}};
  // Against an empty document the ids exceed the mark of 0 and repeat, so is_move fails; the paste
  // mints when it is given an allocator and keeps the source ids when it is given none.
  const Clipboard clipboard = Clipboard::V2{snapshot, Origin::Cut{kHere}};

  // With an allocator the ids are fresh; without one the sources stay.
  for (const bool minting : {true, false}) {
    SCOPED_TRACE(minting ? "duplicate" : "source ids");
    Session session{doc::Document()};
    // land pre-increments the mark, so the first minted block and pin come out as 1.
    doc::Allocator ids;
    const Pasted pasted = paste_into(session, Scope::root(), {}, clipboard, minting ? &ids : nullptr);
    ASSERT_TRUE(folded(pasted.ops));
    const doc::BlockId block{minting ? 1u : 5u};
    const doc::PinId port{minting ? 1u : 7u};
    EXPECT_EQ(pasted.roots, (Roots{PasteRoot::block(block)}));
    EXPECT_EQ(session.document().content().blocks.size(), 1u);
    EXPECT_EQ(session.document().block(block)->title.name, "first");
    EXPECT_EQ(session.document().pin(port)->name, "first");
    EXPECT_EQ(session.document().content().routes.size(), 1u);
    // The skipped entries count as carried but not landed.
    ASSERT_EQ(pasted.events.size(), 1u);
    // 3 pin entries carried but 1 landed; 2 wire entries carried but 1 landed.
    EXPECT_EQ(pasted.events[0].text, omissions(1, 3, 1, 2));
  }
}

TEST(PasteReport, OneWarningForLeftOutPinsAndWiresNotCountingLabels) {
  Session session(nested().build());
  // Pin 10 with the three wires that end on it (their other ends stay
  // behind) and their labels.
  const Clipboard lone_pin = copy_of(session, {doc::PinId{10}});
  ASSERT_EQ(lone_pin.snapshot().routes.size(), 3u);
  ASSERT_EQ(lone_pin.snapshot().labels.size(), 3u);
  struct Case {
    std::string name;
    Clipboard clipboard;
    Scope scope;
    std::optional<std::string> warning;
    std::size_t ops;
  };
  const std::vector<Case> cases = {
      {"at the root no block takes the pin", lone_pin, Scope::root(), omissions(0, 1, 0, 3), 0},
      {"block 30 takes the pin, the wires stay out", lone_pin, Scope::of_block(B30), omissions(1, 1, 0, 3), 1},
      {"everything travels but wire 38, whose pin 10 lies in no scope that draws it",
       copy_of(session, {B1, B30}), Scope::root(), omissions(5, 5, 3, 4), 17},
      {"an empty snapshot", Clipboard::V2{Snapshot{}, Origin::Copy{}}, Scope::root(), std::nullopt, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case pastes into an untouched copy of the fixture.
    Session target = session;
    doc::Allocator ids = target.document().ids();
    const Pasted pasted = paste_into(target, c.scope, {}, c.clipboard, &ids);
    ASSERT_TRUE(folded(pasted.ops));
    // Counts the folded op-codes, including any growth update of a block.
    EXPECT_EQ(pasted.ops->size(), c.ops);
    if (!c.warning) {
      EXPECT_TRUE(pasted.events.empty());
      continue;
    }
    ASSERT_EQ(pasted.events.size(), 1u);
    const trace::Record& event = pasted.events[0];
    EXPECT_EQ(event.level, trace::Level::Warn);
    EXPECT_EQ(event.target, "quernel_editor::edit::clipboard");
    EXPECT_EQ(event.text, *c.warning);
    // The whole message is in the text; the event carries no structured fields.
    EXPECT_TRUE(event.fields.empty());
  }
}

TEST(PasteBoundary, DuplicatedPinsTakeFreePlacesAndTheBlockGrowsOnce) {
  // Block 1 holds offset 0 on both sides; block 2 has two pins elsewhere.
  Session session(DocBuilder()
                      .block(1, 0, cells(0, 0, 8, 4))
                      .pin(3, 1, {W, 0})
                      .pin(4, 1, {E, 0})
                      .block(2, 0, cells(20, 0, 8, 16))
                      .pin(5, 2, {W, 3}, "a", cells(20, 6, 5, 2))
                      .pin(6, 2, {E, 4}, "b", cells(24, 8, 5, 2))
                      .locked_block(7, 0, cells(40, 0, 8, 4))
                      .build());
  // Only the pins are copied and neither owner travels, so both land as boundary pins of the
  // scope.
  const Clipboard pins = copy_of(session, {doc::PinId{5}, doc::PinId{6}});

  Session target = session;
  doc::Allocator ids = target.document().ids();
  // Block 1 holds slot 0 on both sides, so the copies take W1 and E1, and the block's single
  // growth update follows both creates.
  const Pasted pasted = paste_into(target, Scope::of_block(B1), {1, 2}, pins, &ids);
  ASSERT_TRUE(folded(pasted.ops));
  EXPECT_EQ(pasted.roots, (Roots{PasteRoot::port(doc::PinId{7}), PasteRoot::port(doc::PinId{8})}));
  EXPECT_EQ(narrate(*pasted.ops), (Narration{"pin p7 create", "pin p8 create", "block b1 update"}));
  const doc::Document& after = target.document();
  EXPECT_EQ(after.pin(doc::PinId{7})->slot, (doc::PinSlot{W, 1}));
  EXPECT_EQ(after.pin(doc::PinId{8})->slot, (doc::PinSlot{E, 1}));
  EXPECT_EQ(after.pin(doc::PinId{7})->owner, B1);
  // Pin 5 stood at (20, 6); the (1, 2) drop moves it to (21, 8).
  EXPECT_EQ(after.pin(doc::PinId{7})->rect, cells(21, 8, 5, 2));
  // The single growth update takes block 1's height from 4 to 8.
  EXPECT_EQ(after.block(B1)->rect, cells(0, 0, 8, 8));

  // A locked block takes no pin; the rest of a paste still lands in it.
  Session locked = session;
  const Pasted refused = paste_into(locked, Scope::of_block(doc::BlockId{7}), {}, pins, &ids);
  ASSERT_TRUE(folded(refused.ops));
  // Both pins were skipped, and the growth step added no op either.
  EXPECT_TRUE(refused.ops->empty());
  EXPECT_TRUE(refused.roots.empty());
  ASSERT_EQ(refused.events.size(), 1u);
  // 0 of 2 pins, and 0 of 0 wires: copying the pins alone carried no wire.
  EXPECT_EQ(refused.events[0].text, omissions(0, 2, 0, 0));
  // A copied block still lands under the locked block 7; only pins are refused.
  const Pasted block = paste_into(locked, Scope::of_block(doc::BlockId{7}), {}, copy_of(locked, {B2}), &ids);
  ASSERT_TRUE(folded(block.ops));
  EXPECT_EQ(locked.document().block(block.roots.at(0).shape().block().value())->parent, doc::BlockId{7});
}

TEST(PasteMove, KeepsOrphanPinsOnTheirPlacesAndWiresOnPinsThatStayedInTheScope) {
  Session session(nested().build());
  // Pin 10 of block 2 goes with wires 12 (to pin 11), 13 (from pin 3) and 38.
  const Clipboard clipboard = cut_of(session, {doc::PinId{10}});
  for (const bool move : {true, false}) {
    SCOPED_TRACE(move ? "move" : "duplicate");
    Session target = session;
    doc::Allocator ids = target.document().ids();
    // The nonce alone chooses: kElsewhere makes is_move fail, so the paste duplicates with the
    // allocator.
    const Pasted pasted =
        paste_into(target, Scope::of_block(B30), {1, 1}, clipboard, &ids, move ? kHere : kElsewhere);
    ASSERT_TRUE(folded(pasted.ops));
    const doc::PinId pin{move ? 10u : 32u};
    EXPECT_EQ(pasted.roots, (Roots{PasteRoot::port(pin)}));
    const doc::Pin* landed = target.document().pin(pin);
    ASSERT_NE(landed, nullptr);
    EXPECT_EQ(landed->owner, B30);
    EXPECT_EQ(landed->rect.top_left, (doc::GridPoint{1, 1}));
    // Block 30 holds (East, 0): a move keeps (West, 0), a duplicate takes it as the first free.
    EXPECT_EQ(landed->slot, (doc::PinSlot{W, 0}));
    if (move) {
      // Wire 38 comes back on pin 31, a port of block 30 like pin 10 now;
      // wires 12 and 13 would join it to pins inside block 1, which block
      // 30 does not draw, so they stay out.
      ASSERT_NE(target.document().route(doc::RouteId{38}), nullptr);
      EXPECT_EQ(target.document().route(doc::RouteId{38})->from, doc::PinId{31});
      EXPECT_EQ(target.document().route(doc::RouteId{38})->to, doc::PinId{10});
      EXPECT_EQ(target.document().route(doc::RouteId{12}), nullptr);
      EXPECT_EQ(target.document().route(doc::RouteId{13}), nullptr);
      ASSERT_EQ(pasted.events.size(), 1u);
      // 1 of 1 pins and 1 of 3 wires: only wire 38 joins pins of block 30.
      EXPECT_EQ(pasted.events[0].text, omissions(1, 1, 1, 3));
    } else {
      // In a duplicate end() accepts only landed pins, and every wire's other end stayed in the
      // document, so the route count is unchanged.
      EXPECT_EQ(target.document().content().routes.size(), session.document().content().routes.size());
      ASSERT_EQ(pasted.events.size(), 1u);
      EXPECT_EQ(pasted.events[0].text, omissions(1, 1, 0, 3));
    }
  }
}

TEST(PasteArtwork, BoxesPassThrough32BitFloatsAndPayloadsFileOnce) {
  const doc::Asset held = svg("<svg id='held'/>");
  const doc::Asset lacking = svg("<svg id='new'/>");
  // Block 1 (icon of the held payload) holds block 2 (icon of the new one)
  // and image 4; image 3 stands at the root.
  const std::int64_t fine = (std::int64_t{1} << 40) + 1;  // 65536 px and a sliver no float keeps
  doc::Block outer, inner;
  outer.rect = cells(0, 0, 20, 20);
  // The outer icon box: x = fine, y = 0, and a size of fine by fine.
  outer.icon = {held.hash(), {{doc::FracVal{fine}, doc::FracVal{0}}, {doc::FracVal{fine}, doc::FracVal{fine}}}};
  inner.parent = B1;
  inner.rect = cells(2, 2, 8, 16);
  inner.icon = {lacking.hash(), {{doc::FracVal{fine}, doc::FracVal{fine}}, {doc::FracVal{0}, doc::FracVal{0}}}};
  doc::Block blank;  // no icon, but a stray box
  blank.rect = cells(40, 0, 8, 16);
  blank.icon.rect = px_box(1, 2, 3, 4);
  doc::Image root_image, nested_image;
  root_image.asset = held.hash();
  root_image.rect = px_box(30, 45, 20, 10);
  nested_image.owner = B1;
  nested_image.asset = lacking.hash();
  // Its width vanishes: x + w is x again in 32-bit float.
  nested_image.rect = {{doc::FracVal{fine}, doc::FracVal{-fine}}, {doc::FracVal{1}, doc::FracVal{fine}}};
  Snapshot snapshot;
  snapshot.blocks = {{B1, outer}, {B2, inner}, {doc::BlockId{5}, blank}};
  snapshot.images = {{doc::ImageId{3}, root_image}, {doc::ImageId{4}, nested_image}};
  // An SVG payload that filing rejects, and a PNG one byte over ASSET_SIZE_LIMIT; neither reaches
  // the document.
  doc::Asset not_text = doc::Asset::svg(doc::SharedBytes::copy_of(std::string_view("\xff\xfe")));
  doc::Asset too_large = doc::Asset::png(doc::SharedBytes(std::vector<std::uint8_t>(doc::ASSET_SIZE_LIMIT + 1)));
  snapshot.assets = {held, lacking, not_text, too_large};

  Session session{doc::Document()};
  // The held payload is filed beforehand, so the paste creates only the lacking one.
  ASSERT_TRUE(folded(session.fold({doc::op::file_asset(held.hash(), held)})));
  doc::Allocator ids;
  const Pasted pasted =
      paste_into(session, Scope::root(), {2, 3}, Clipboard::V2{snapshot, Origin::Copy{}}, &ids);
  ASSERT_TRUE(folded(pasted.ops));
  // Payloads are staged before any block.
  EXPECT_EQ(narrate(*pasted.ops)[0], "asset " + doc::display_text(lacking.hash()) + " create");
  EXPECT_EQ(narrate(*pasted.ops)[1], "block b1 create");
  // Block 1, then block 5 renumbered 3, then root image 3 renumbered 1: blocks come before images,
  // as in run.
  EXPECT_EQ(pasted.roots, (Roots{PasteRoot::block(B1), PasteRoot::block(doc::BlockId{3}),
                                 PasteRoot::image(doc::ImageId{1})}));
  const doc::Document& after = session.document();
  // The held payload and the lacking one; the two rejected payloads are absent.
  EXPECT_EQ(after.content().assets.size(), 2u);
  EXPECT_TRUE(after.asset(lacking.hash())->bytes.shares_with(lacking.bytes));

  // What fine becomes after passing through a 32-bit float: the sliver of 1 is gone.
  const doc::FracVal rounded{std::int64_t{1} << 40};
  // A root's icon rides the drop in pixels (30, 45); a nested one only rounds.
  EXPECT_EQ(after.block(B1)->icon.rect,
            (doc::ScreenRect{{doc::FracVal::from_pixels(65536.0f + 30.0f), doc::FracVal::from_pixels(45.0f)},
                             {rounded, rounded}}));
  EXPECT_EQ(after.block(B2)->icon.rect, (doc::ScreenRect{{rounded, rounded}, {}}));
  // Block 5, landed as 3, had no icon, so its stray box is replaced with a default Icon.
  EXPECT_EQ(after.block(doc::BlockId{3})->icon, doc::Icon{});
  // The root image at (30, 45) plus the (30, 45) pixel shift gives (60, 90); its size is
  // unchanged.
  EXPECT_EQ(after.image(doc::ImageId{1})->rect, px_box(60, 90, 20, 10));
  EXPECT_EQ(after.image(doc::ImageId{2})->owner, B1);
  EXPECT_EQ(after.image(doc::ImageId{2})->rect,
            (doc::ScreenRect{{rounded, doc::FracVal{-(std::int64_t{1} << 40)}}, {doc::FracVal{0}, rounded}}));
}

TEST(PasteRefusal, NothingMovesWhenIdsOrTheExtentRunOut) {
  Session session(nested().build());
  const Clipboard clipboard = copy_of(session, {B1});
  const doc::Allocator marks = session.document().ids();
  // Each case's allocator is the document's marks with one counter edited.
  const auto with = [&](auto edit) {
    doc::Allocator ids = marks;
    edit(ids);
    return ids;
  };
  doc::Image far;
  // A box near the top of the screen range, which a 2-cell drop carries past it.
  far.rect = px_box(16777200.0f, 0, 10, 10);
  Snapshot picture;
  picture.images = {{doc::ImageId{1}, far}};
  // A wire between two pins of a copied block, drawn outside it: a root
  // whose corner rides the drop.
  Snapshot wired;
  doc::Block block;
  block.rect = cells(0, 0, 8, 16);
  doc::Pin pin;
  // Both pins belong to block 5, which lands, while the wire's owner 0 does not, so the wire is a
  // root whose waypoints ride the drop.
  pin.owner = doc::BlockId{5};
  doc::Route wire;
  wire.from = doc::PinId{1};
  wire.to = doc::PinId{2};
  // A corner at y = -1048570; a drop of -7 cells takes it past the extent.
  wire.waypoints = {{{0, -1048570}, true}};
  wired.blocks = {{doc::BlockId{5}, block}};
  wired.pins = {{doc::PinId{1}, pin}, {doc::PinId{2}, pin}};
  wired.routes = {{doc::RouteId{1}, wire}};
  struct Case {
    std::string name;
    Clipboard clipboard;
    doc::GridVec drop;
    doc::Allocator ids;
    std::string why;
  };
  const std::vector<Case> cases = {
      {"no room for two blocks", clipboard, {}, with([](doc::Allocator& a) { a.blocks = UINT32_MAX - 1; }), kNoIds},
      {"no room for four labels", clipboard, {}, with([](doc::Allocator& a) { a.route_labels = UINT32_MAX - 3; }),
       kNoIds},
      {"the root block past the extent", clipboard, {1048577, 0}, marks, kPastExtent},
      {"wire corners past the extent", Clipboard::V2{wired, Origin::Copy{}}, {0, -7}, marks, kPastExtent},
      {"an image past the screen range", Clipboard::V2{picture, Origin::Copy{}}, {2, 0}, marks, kPastExtent},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Session target = session;
    doc::Allocator ids = c.ids;
    const Pasted pasted = paste_into(target, Scope::root(), c.drop, c.clipboard, &ids);
    ASSERT_TRUE(folded(pasted.ops));
    EXPECT_TRUE(pasted.ops->empty());
    EXPECT_TRUE(pasted.roots.empty());
    // Nothing landed, not even what stood well inside: the host hears so.
    ASSERT_EQ(pasted.events.size(), 1u);
    EXPECT_EQ(pasted.events[0].level, trace::Level::Warn);
    EXPECT_EQ(pasted.events[0].target, "quernel_editor::edit::clipboard");
    EXPECT_EQ(pasted.events[0].text, refusal(c.clipboard.snapshot(), c.why));
    // has_room refuses before Landing copies the allocator, and a failed run never commits, so
    // `ids` is left exactly as given.
    EXPECT_EQ(ids, c.ids);
  }
  // The last ids below the top are still handed out.
  Session target = session;
  // Two ids are left, UINT32_MAX - 1 and UINT32_MAX, just enough for the two blocks.
  doc::Allocator ids = with([](doc::Allocator& a) { a.blocks = UINT32_MAX - 2; });
  const Pasted pasted = paste_into(target, Scope::root(), {}, clipboard, &ids);
  ASSERT_TRUE(folded(pasted.ops));
  EXPECT_EQ(pasted.roots, (Roots{PasteRoot::block(doc::BlockId{UINT32_MAX - 1})}));
  EXPECT_EQ(ids.blocks, UINT32_MAX);
}

TEST(PasteDuplicate, ACopiedSubtreeLandsWhole) {
  Session source(nested().build());
  const Clipboard clipboard = copy_of(source, {B1});
  // The target is empty, so the minted ids count up from 1 in snapshot order.
  Session session{doc::Document()};
  doc::Allocator ids = session.document().ids();
  const Pasted pasted = paste_into(session, Scope::root(), {5, 0}, clipboard, &ids);
  ASSERT_TRUE(folded(pasted.ops));
  EXPECT_EQ(pasted.roots, (Roots{PasteRoot::block(B1)}));
  // Ids count from 1 in snapshot order; wire 38's far end (pin 31) stayed
  // behind, so it and its label are left out.
  const doc::Document& after = session.document();
  EXPECT_EQ(after.ids(), (doc::Allocator{2, 4, 3, 3, 1, 1, 1}));
  // Only the root takes the (5, 0) drop; block 2 keeps (2, 2) inside it.
  EXPECT_EQ(after.block(B1)->rect, cells(5, 0, 40, 40));
  EXPECT_EQ(after.block(B2)->parent, B1);
  EXPECT_EQ(after.block(B2)->rect, cells(2, 2, 8, 16));
  // Pins 3, 4, 10, 11 became 1 to 4; wire 12 (10 to 11, in block 2) is 2.
  EXPECT_EQ(after.pin(doc::PinId{3})->owner, B2);
  const doc::Route* inner = after.route(doc::RouteId{2});
  EXPECT_EQ(inner->owner, B2);
  EXPECT_EQ(inner->from, doc::PinId{3});
  EXPECT_EQ(inner->to, doc::PinId{4});
  EXPECT_EQ(after.route_label(doc::RouteLabelId{2})->owner, doc::RouteId{2});
  EXPECT_EQ(after.text(doc::TextId{1})->owner, B2);
}

// Wires landed one after another with equal records share one record;
// editing one of them later leaves the others as they were.
TEST(PasteDuplicate, EqualRecordsInARowShareOneRecordAndEditsKeepThemApart) {
  // Three identical wires from pin 3 to pin 4 at the root, so their copies land with equal records
  // one after another.
  const doc::Document source = DocBuilder()
                                   .block(1, 0, cells(0, 0, 8, 16))
                                   .block(2, 0, cells(20, 0, 8, 16))
                                   .pin(3, 1, {E, 0})
                                   .pin(4, 2, {W, 0})
                                   .route(6, 0, 3, 4)
                                   .route(7, 0, 3, 4)
                                   .route(8, 0, 3, 4)
                                   .build();
  Session session(source);
  const Clipboard clipboard = copy_of(session, {B1, B2});
  // Gives what the document stores for a wire: comparing two such values tests sharing, and
  // comparing what they point to tests equal content.
  const auto record = [&](std::uint32_t id) { return *session.document().content().routes.get(doc::RouteId{id}); };
  const auto paste_once = [&] {
    doc::Allocator ids = session.document().ids();
    ASSERT_TRUE(folded(paste_into(session, Scope::root(), {0, 20}, clipboard, &ids).ops));
  };

  // Pins 3 and 4 land as 5 and 6, wires 6 to 8 as 9 to 11.
  paste_once();
  doc::Route landed;
  landed.from = doc::PinId{5};
  landed.to = doc::PinId{6};
  // Each landed wire holds the new pins 5 and 6 and otherwise default fields.
  for (const std::uint32_t id : {9u, 10u, 11u}) EXPECT_EQ(*record(id), landed) << "wire " << id;
  EXPECT_EQ(record(9), record(10));
  EXPECT_EQ(record(10), record(11));
  EXPECT_NE(record(9), record(6));  // the source's own records stay apart

  // Renaming and rerouting wire 10 and removing 11 must leave wire 9, which shared their record,
  // unchanged.
  ASSERT_TRUE(folded(session.apply([](doc::DocView, doc::CommitBuilder& b) {
    b.push(doc::op::update(doc::RouteId{10}, doc::RouteUpdate::Name{"renamed"}));
    b.push(doc::op::update(doc::RouteId{10}, doc::RouteUpdate::Waypoints{{doc::Waypoint{{12, 4}}}}));
    b.push(doc::op::remove(doc::RouteId{11}));
  })));
  EXPECT_EQ(*record(9), landed);
  EXPECT_EQ(record(10)->name, "renamed");
  EXPECT_EQ(record(10)->waypoints.size(), 1u);
  EXPECT_EQ(session.document().route(doc::RouteId{11}), nullptr);

  // A second paste shares within itself, never with the first.
  paste_once();
  landed.from = doc::PinId{7};
  landed.to = doc::PinId{8};
  EXPECT_EQ(*record(12), landed);
  EXPECT_EQ(record(12), record(14));
  EXPECT_NE(record(12), record(9));
}

TEST(PasteRoot, TagsAndTextForms) {
  EXPECT_EQ(debug_text(PasteRoot::block(doc::BlockId{7})), "Block(b7)");
  EXPECT_EQ(debug_text(PasteRoot::port(doc::PinId{3})), "Port(p3)");
  EXPECT_EQ(debug_text(PasteRoot::text(doc::TextId{4})), "Text(t4)");
  EXPECT_EQ(debug_text(PasteRoot::area(doc::AreaId{5})), "Area(a5)");
  EXPECT_EQ(debug_text(PasteRoot::image(doc::ImageId{6})), "Image(i6)");
  EXPECT_EQ(debug_text(PasteRoot::icon(doc::BlockId{7})), "Icon(b7)");
  // Icon's tag is 5, the last in Tag's order and the one a paste never returns.
  EXPECT_EQ(static_cast<std::uint32_t>(PasteRoot::icon(doc::BlockId{7}).tag()), 5u);
  EXPECT_EQ(PasteRoot::block(doc::BlockId{7}).shape(), shape::ShapeId::rect(doc::BlockId{7}));
  EXPECT_EQ(PasteRoot::port(doc::PinId{3}).shape(), shape::ShapeId::port(doc::PinId{3}));
}

}  // namespace
}  // namespace quernel::editor::edit
