#include "editor/gesture/gesture.h"

#include <cstdint>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "doc/op_codes.h"
#include "editor/gesture/edit_names.h"
#include "editor/gesture/narrations.h"
#include "editor/testing/fixture.h"
#include "trace/recording_subscriber.h"

namespace quernel::editor::gesture {
namespace {

using editor::testing::cells;
using editor::testing::DocBuilder;
using Ops = std::vector<doc::OpCodes>;
using Lines = std::vector<std::string>;

// Block b7 with pin p2 at the root; nothing else.
doc::Document sample() {
  return DocBuilder().block(7, 0, cells(0, 0, 4, 4), "Seven").pin(2, 7, {doc::PinSide::West, 0}).build();
}

doc::OpCodes lock(doc::BlockId block, bool locked) { return doc::op::update(block, doc::BlockUpdate::Locked{locked}); }

doc::OpCodes new_text(doc::TextId id) { return doc::op::create(id, doc::Text{}); }

// Pushes the given op-codes, whatever the view holds.
auto pushing(Ops ops) {
  return [ops = std::move(ops)](doc::DocView, doc::CommitBuilder& b) {
    for (const doc::OpCodes& op : ops) b.push(op);
  };
}

struct GestureTest : ::testing::Test {
  doc::Document base = sample();
  doc::DocIndex index = doc::DocIndex::of(base);
  doc::DocView view{base, index};
  Gesture gesture = Gesture::idle(edit::describe::EDIT, false);
  trace::RecordingSubscriber events;
  trace::ScopedSubscriber on{events};
};

TEST_F(GestureTest, AuthoredDeclinedAndWithheldEdits) {
  gesture.author(view, edit_name::SET_BLOCK_LOCKED, pushing({lock(doc::BlockId{7}, true), new_text({1})}));
  gesture.author(view, edit_name::CYCLE_PIN_KIND, pushing({}));
  gesture.read_only = true;
  bool ran = false;
  gesture.author(view, edit_name::ADD_BLOCK, [&](doc::DocView, doc::CommitBuilder&) { ran = true; });

  EXPECT_FALSE(ran);
  EXPECT_EQ(events.lines(), (Lines{
                                "event DEBUG edit authored edit=\"set_block_locked\" "
                                "ops=\"[\\\"block b7 update\\\", \\\"text t1 create\\\"]\"",
                                "event DEBUG edit declined edit=\"cycle_pin_kind\"",
                                "event DEBUG edit withheld: the session is read-only edit=\"add_block\"",
                            }));
  // The field holds the list's diagnostic text.
  const trace::Record first = events.events().front();
  EXPECT_EQ(std::get<std::string>(*first.field("ops")), R"(["block b7 update", "text t1 create"])");
}

TEST_F(GestureTest, ReadsTheBaseUntilItAuthoredThenItsOwnPrediction) {
  std::vector<bool> locked_seen;
  const auto look = [&](doc::DocView v, doc::CommitBuilder&) { locked_seen.push_back(v.doc.block(doc::BlockId{7})->locked); };
  gesture.author(view, edit_name::SET_BLOCK_LOCKED, look);
  EXPECT_FALSE(gesture.stage);
  EXPECT_EQ(&gesture.read_view(view).doc, &base);

  gesture.author(view, edit_name::SET_BLOCK_LOCKED, pushing({lock(doc::BlockId{7}, true)}));
  gesture.author(view, edit_name::ADD_TEXT_BOX, pushing({new_text({1})}));
  gesture.author(view, edit_name::SET_BLOCK_LOCKED, look);
  EXPECT_EQ(locked_seen, (std::vector<bool>{false, true}));

  // The prediction is the base with both edits applied, and its index is its own.
  ASSERT_TRUE(gesture.stage);
  const doc::Document expected = *base.try_apply(doc::Commit{"", {lock(doc::BlockId{7}, true), new_text({1})}});
  EXPECT_EQ(gesture.stage->document, expected);
  EXPECT_EQ(gesture.stage->index.stamp, gesture.stage->document.stamp());
  EXPECT_TRUE(gesture.stage->index.scope(doc::ROOT)->texts.contains(doc::TextId{1}));
  EXPECT_EQ(base.text(doc::TextId{1}), nullptr);

  // A prediction whose index no longer matches its document is not read.
  gesture.stage->index.stamp = base.stamp();
  EXPECT_EQ(&gesture.read_view(view).doc, &base);
}

// Each prediction's index, patched from the last one's with the op-codes
// authored since, equals the index built afresh for its document: through
// creates, re-parenting, a re-ended wire, a move, a deletion that leaves
// members behind, an index tampered with, and a refused edit.
TEST_F(GestureTest, EachPredictionsIndexEqualsOneBuiltAfresh) {
  using namespace doc;
  const auto authored = [&](std::string_view edit, Ops ops) {
    gesture.author(view, edit, pushing(std::move(ops)));
    ASSERT_TRUE(gesture.stage);
    EXPECT_EQ(gesture.stage->index, DocIndex::of(gesture.stage->document)) << edit;
  };
  authored(edit_name::ADD_BLOCK, {op::create(BlockId{8}, Block{.parent = ROOT}), op::create(BlockId{9}, Block{.parent = ROOT}),
                                  op::create(PinId{3}, Pin{.owner = BlockId{8}}),
                                  op::create(RouteId{1}, Route{.owner = ROOT, .from = PinId{2}, .to = PinId{3}})});
  // Built apart from the list: g++ 12 at -O1 takes the update's inactive
  // waypoint list for uninitialised when it is built in place.
  Ops re_owned{op::update(BlockId{9}, BlockUpdate::Parent{BlockId{8}})};
  const RouteUpdate to_eight{RouteUpdate::Owner{BlockId{8}}};
  re_owned.push_back(op::update(RouteId{1}, to_eight));
  authored(edit_name::MOVE_SHAPES, std::move(re_owned));
  authored(edit_name::REROUTE, {op::remove(RouteId{1}), op::create(RouteId{1}, Route{.owner = BlockId{8}, .from = PinId{3}, .to = PinId{3}})});
  authored(edit_name::MOVE_SHAPE, {op::update(BlockId{8}, BlockUpdate::Rect{cells(1, 1, 2, 2)})});
  // Block 7 goes; its pin stays, naming it.
  authored(edit_name::DELETE, {op::remove(BlockId{7})});
  gesture.stage->index.stamp.reset();
  authored(edit_name::ADD_TEXT_BOX, {new_text(TextId{1})});
  const DocIndex kept = gesture.stage->index;
  gesture.author(view, edit_name::SET_BLOCK_LOCKED, pushing({lock(BlockId{99}, true)}));
  EXPECT_EQ(gesture.stage->index, kept);
}

// A random op-code over a few ids of each kind, so that creates, patches
// and deletes meet: ids taken and missing, owners and wire ends deleted,
// parent cycles, tops that name nothing.
doc::OpCodes random_op(std::mt19937& rng) {
  using namespace doc;
  const auto below = [&](std::uint32_t n) { return static_cast<std::uint32_t>(rng() % n); };
  const auto block = [&] { return BlockId{below(8)}; };  // 0 is the root
  const auto pin = [&] { return PinId{1 + below(8)}; };
  const auto route = [&] { return RouteId{1 + below(5)}; };
  switch (below(16)) {
    case 0: return op::create(BlockId{1 + below(7)}, Block{.parent = block()});
    case 1: return op::update(BlockId{1 + below(7)}, BlockUpdate::Parent{block()});
    case 2: return op::update(BlockId{1 + below(7)}, BlockUpdate::Locked{below(2) == 0});
    case 3: return op::remove(BlockId{1 + below(7)});
    case 4: return op::create(pin(), Pin{.owner = block()});
    case 5: return op::update(pin(), PinUpdate::Owner{block()});
    case 6: return op::update(pin(), PinUpdate::FlipLR{below(2) == 0});
    case 7: return op::update(pin(), PinUpdate::Dir{PinDir::Output});
    case 8: return op::remove(pin());
    case 9: return op::create(route(), Route{.owner = block(), .from = pin(), .to = pin()});
    case 10: {
      const RouteUpdate owner{RouteUpdate::Owner{block()}};
      return op::update(route(), owner);
    }
    case 11: return op::remove(route());
    case 12: return op::create(RouteLabelId{1 + below(3)}, RouteLabel{.owner = route()});
    case 13: return op::create(TextId{1 + below(3)}, Text{.owner = block()});
    case 14: return op::remove(TextId{1 + below(3)});
    default: return op::title_top(block());
  }
}

TEST(GesturePrediction, EachEqualsTheFoldOfEverythingFromTheBase) {
  // Random edits of a few op-codes each, many refused, onto a base that
  // holds a cycle of parents (b5 and b6) and a wire: after each one the
  // prediction is the base with every op-code so far folded in as one
  // commit (content, revision and id marks), or the one before when that
  // fold is refused, with the refusal the fold names; its index is the one
  // built afresh.
  using namespace doc;
  const Document base = DocBuilder()
                            .block(1, 0, cells(0, 0, 4, 4))
                            .block(2, 0, cells(10, 0, 4, 4))
                            .block(3, 1, cells(0, 0, 4, 4))
                            .block(5, 6, cells(0, 0, 4, 4))
                            .block(6, 5, cells(0, 0, 4, 4))
                            .pin(1, 1, {PinSide::West, 0})
                            .pin(2, 2, {PinSide::East, 0})
                            .pin(3, 0, {PinSide::West, 0})
                            .route(1, 0, 1, 2)
                            .build();
  const DocIndex base_index = DocIndex::of(base);
  const DocView view{base, base_index};
  trace::RecordingSubscriber events;
  const trace::ScopedSubscriber on{events};
  std::mt19937 rng(4904);
  for (int trial = 0; trial < 300; ++trial) {
    Gesture gesture = Gesture::idle(edit::describe::EDIT, false);
    for (int step = 0; step < 20; ++step) {
      Ops ops;
      for (std::uint32_t n = 1 + static_cast<std::uint32_t>(rng() % 3); n > 0; --n) ops.push_back(random_op(rng));
      const std::optional<Document> before =
          gesture.stage ? std::optional<Document>(gesture.stage->document) : std::nullopt;
      events.clear();
      gesture.author(view, edit_name::MOVE_SHAPE, pushing(std::move(ops)));
      const auto plain = base.try_apply(Commit{"", gesture.builder.ops});
      const std::string at = "trial " + std::to_string(trial) + ", step " + std::to_string(step);
      if (plain) {
        ASSERT_TRUE(gesture.stage) << at;
        EXPECT_EQ(gesture.stage->document, *plain) << at;
        EXPECT_EQ(gesture.stage->document.rev(), plain->rev()) << at;
        EXPECT_EQ(gesture.stage->document.ids(), plain->ids()) << at;
        EXPECT_EQ(gesture.stage->index, DocIndex::of(gesture.stage->document)) << at;
        continue;
      }
      ASSERT_EQ(gesture.stage.has_value(), before.has_value()) << at;
      if (before) {
        EXPECT_EQ(gesture.stage->document.stamp(), before->stamp()) << at;
      }
      const std::vector<trace::Record> seen = events.events();
      ASSERT_FALSE(seen.empty()) << at;
      EXPECT_EQ(seen.back().line(), "event ERROR quernel_editor::gesture the gesture's own prediction was refused: " +
                                        display_text(plain.error()))
          << at;
    }
  }
}

TEST_F(GestureTest, ARefusedPredictionIsReportedAndTheOldOneStays) {
  gesture.author(view, edit_name::ADD_TEXT_BOX, pushing({new_text({1})}));
  const doc::DocStamp kept = gesture.stage->document.stamp();
  events.clear();

  // Patching a block the document lacks does not fold.
  gesture.author(view, edit_name::SET_BLOCK_LOCKED, pushing({lock(doc::BlockId{99}, true)}));
  const std::vector<trace::Record> seen = events.events();
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[1].line(), "event ERROR quernel_editor::gesture the gesture's own prediction was refused: "
                            "invalid block id b99");
  EXPECT_EQ(gesture.stage->document.stamp(), kept);
  EXPECT_EQ(gesture.builder.ops.size(), 2u);

  // Without any prediction yet, a refusal leaves none.
  Gesture fresh = Gesture::idle(edit::describe::EDIT, false);
  fresh.author(view, edit_name::SET_BLOCK_LOCKED, pushing({lock(doc::BlockId{99}, true)}));
  EXPECT_FALSE(fresh.stage);
  EXPECT_EQ(fresh.builder.ops.size(), 1u);
}

TEST_F(GestureTest, SealingEmptiesTheGesture) {
  const auto block = gesture.mint<doc::BlockKind>(base);
  gesture.author(view, edit_name::SET_BLOCK_LOCKED, pushing({lock(doc::BlockId{7}, true)}));
  ASSERT_TRUE(block);

  const std::optional<doc::Commit> commit = gesture.seal("Lock block");
  ASSERT_TRUE(commit);
  EXPECT_EQ(*commit, (doc::Commit{"Lock block", {lock(doc::BlockId{7}, true)}}));

  const auto idle = [](const Gesture& g, bool read_only) {
    EXPECT_FALSE(g.stage);
    EXPECT_TRUE(g.builder.ops.empty());
    EXPECT_EQ(g.builder.label, "");
    EXPECT_EQ(g.title, edit::describe::Label{edit::describe::Label::Automatic{"Idle"}});
    EXPECT_EQ(g.allocator, doc::Allocator{});
    EXPECT_EQ(g.read_only, read_only);
  };
  idle(gesture, false);

  // Nothing authored seals to nothing, and a read-only gesture stays so.
  Gesture quiet = Gesture::idle(edit::describe::EDIT, true);
  quiet.author(view, edit_name::ADD_BLOCK, pushing({new_text({1})}));
  EXPECT_FALSE(quiet.seal("Edit"));
  idle(quiet, true);
}

TEST_F(GestureTest, MintingCountsEachKindAboveTheDocumentAndItsOwnMarks) {
  // b7 and p2 are the document's marks; texts start from nothing.
  EXPECT_EQ(gesture.mint<doc::BlockKind>(base), doc::BlockId{8});
  EXPECT_EQ(gesture.mint<doc::TextKind>(base), doc::TextId{1});
  EXPECT_EQ(gesture.mint<doc::BlockKind>(base), doc::BlockId{9});
  EXPECT_EQ(gesture.mint<doc::PinKind>(base), doc::PinId{3});
  EXPECT_EQ(gesture.allocator.blocks, 9u);
  EXPECT_EQ(gesture.allocator.routes, 0u);

  // A prediction's marks count even when it is stale: its text t5 was seen.
  Gesture g = Gesture::idle(edit::describe::EDIT, false);
  g.author(view, edit_name::ADD_TEXT_BOX, pushing({new_text({5})}));
  g.stage->index.stamp.reset();
  EXPECT_EQ(g.mint<doc::TextKind>(base), doc::TextId{6});
}

TEST(GestureMint, GivesNoIdAtTheTopOfTheRange) {
  const doc::Document document = DocBuilder().image(std::numeric_limits<std::uint32_t>::max(), 0).build();
  Gesture g = Gesture::idle(edit::describe::EDIT, false);
  EXPECT_EQ(g.mint<doc::ImageKind>(document), std::nullopt);
  EXPECT_EQ(g.mint<doc::ImageKind>(document), std::nullopt);
  EXPECT_EQ(g.mint<doc::TextKind>(document), doc::TextId{1});
}

TEST(Narrations, OneLinePerOpCode) {
  const Ops ops{lock(doc::BlockId{7}, true), doc::op::remove(doc::PinId{2}), doc::op::title_name("x")};
  const std::vector<std::string> lines = narrations(ops);
  EXPECT_EQ(lines, (Lines{"block b7 update", "pin p2 delete", "document update"}));
  EXPECT_EQ(debug_text(lines), R"(["block b7 update", "pin p2 delete", "document update"])");
  EXPECT_EQ(debug_text(std::vector<std::string>{}), "[]");
}

}  // namespace
}  // namespace quernel::editor::gesture
