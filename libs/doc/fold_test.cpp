/*
 * Tests for folding commits into documents. Small builders and a sample document set up each case,
 * and refusal() reduces a fold to "folded" or the display text of its first fault, so most cases
 * compare plain strings. The tests cover revisions and stamps, equality, each id and link fault,
 * and the order in which faults are found. They also cover deletion that does not cascade, parent
 * cycles including a 50000-deep chain, the title block, assets, and the id allocator. Further
 * tests cover copying on patch and sharing of untouched records, a seeded random comparison
 * against a simple map model, and the texts of errors and content.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "doc/document.h"
#include "doc/unsupported_version.h"

namespace quernel::doc {
namespace {

// Only the parent is set and every other field keeps its default, so a test changes just the link
// it checks.
Block block_in(BlockId parent) {
  Block b;
  b.parent = parent;
  return b;
}
Pin pin_on(BlockId owner) {
  Pin p;
  p.owner = owner;
  return p;
}
// The owner defaults to ROOT, so a wire lives at the root unless a test names a block.
Route wire(PinId from, PinId to, BlockId owner = ROOT) {
  Route r;
  r.owner = owner;
  r.from = from;
  r.to = to;
  return r;
}

// Blocks 1 and 2 at the root, block 3 inside 1; pins 1, 2 on block 1 and 2;
// route 1 from pin 1 to pin 2 and route 2 back; label 1 on route 1.
Document sample() {
  Content c;
  // The top is block 1, which exists, so any title-block op on the sample passes its top check.
  c.title_block = {"Sample", BlockId{1}};
  c.put(BlockId{1}, block_in(ROOT));
  c.put(BlockId{2}, block_in(ROOT));
  c.put(BlockId{3}, block_in(BlockId{1}));
  c.put(PinId{1}, pin_on(BlockId{1}));
  c.put(PinId{2}, pin_on(BlockId{2}));
  // The two routes run opposite ways, so pin 2 is the to of r1 and the from of r2.
  // WiresOnDeletedPins relies on this.
  c.put(RouteId{1}, wire(PinId{1}, PinId{2}));
  c.put(RouteId{2}, wire(PinId{2}, PinId{1}));
  c.put(RouteLabelId{1}, RouteLabel{RouteId{1}, FracVal{}});
  return Document(std::move(c));
}

Commit commit_of(std::vector<OpCodes> ops) { return Commit{"test", std::move(ops)}; }

// Only the first fault of a refused fold is reported, so each case names exactly one message.
std::string refusal(const Document& doc, std::vector<OpCodes> ops) {
  const auto result = doc.try_apply(commit_of(std::move(ops)));
  return result.has_value() ? "folded" : display_text(result.error());
}

TEST(Document, FromContentTakesTheLargestIdsAndAFreshStamp) {
  const Document doc = sample();
  EXPECT_EQ(doc.rev(), Rev{0});
  // Each kind's counter starts at the largest id present. Kinds with no entities stay at zero.
  EXPECT_EQ(doc.ids(), (Allocator{.blocks = 3, .pins = 2, .routes = 2, .route_labels = 1}));
  const Document empty;
  EXPECT_EQ(empty.ids(), Allocator{});
  EXPECT_EQ(empty.content().version, NEWEST_FORMAT_VERSION);
  EXPECT_TRUE(empty.content().title_block.name.empty());
  // empty is constructed right after doc, so its stamp is the next one drawn, provided nothing
  // else draws a stamp in between.
  EXPECT_EQ(empty.stamp().value, doc.stamp().value + 1);
  EXPECT_EQ(doc.block(BlockId{3})->parent, BlockId{1});
  EXPECT_EQ(doc.block(BlockId{9}), nullptr);
  EXPECT_EQ(doc.route(RouteId{2})->from, PinId{2});
  EXPECT_EQ(doc.asset(AssetHash{}), nullptr);
}

TEST(Document, EqualityGoesByContentAlone) {
  const Document a = sample();
  const Document b = sample();
  EXPECT_NE(a.stamp(), b.stamp());
  EXPECT_EQ(a, b);
  // An empty commit raises the revision and draws a new stamp, yet still compares equal, because
  // equality ignores both.
  const Document folded = *a.try_apply(commit_of({}));
  EXPECT_EQ(folded, a);
  const Document changed = *a.try_apply(commit_of({op::update(BlockId{2}, BlockUpdate::Locked{true})}));
  EXPECT_NE(changed, a);
  // Patching locked and then patching it back gives a document equal to the source again.
  const Document back = *changed.try_apply(commit_of({op::update(BlockId{2}, BlockUpdate::Locked{false})}));
  EXPECT_EQ(back, a);
  // Two folds from revision 0 leave back at Rev(2), and the debug text shows the revision and the
  // stamp.
  EXPECT_NE(debug_text(back).find("Document { rev: Rev(2), stamp: DocStamp("), std::string::npos);
}

TEST(Fold, EmptyCommitRaisesTheRevisionAndDrawsAStamp) {
  const Document doc = sample();
  const auto next = doc.try_apply(commit_of({}));
  ASSERT_TRUE(next.has_value());
  EXPECT_EQ(next->rev(), Rev{1});
  EXPECT_GT(next->stamp(), doc.stamp());
  EXPECT_EQ(*next, doc);
  // Each fold adds one to its own source's revision.
  EXPECT_EQ(next->try_apply(commit_of({}))->rev(), Rev{2});
}

TEST(Fold, ARefusedFoldStillUsesUpAStamp) {
  const Document doc = sample();
  const DocStamp before = DocStamp::next();
  EXPECT_FALSE(doc.try_apply(commit_of({op::remove(BlockId{99})})).has_value());
  const DocStamp after = DocStamp::next();
  // The two stamps drawn here are two apart, because the refused fold drew one in between before
  // it found the missing block.
  EXPECT_EQ(after.value, before.value + 2);
}

// One entity of each kind under id 1 makes three faults possible per kind: a create of the present
// id 1, and a patch or delete of an absent id.
TEST(Fold, PresenceErrorsOfEveryKind) {
  Content c;
  c.put(BlockId{1}, Block{});
  c.put(PinId{1}, Pin{});
  c.put(RouteId{1}, wire(PinId{1}, PinId{1}));
  c.put(RouteLabelId{1}, RouteLabel{RouteId{1}, {}});
  c.put(TextId{1}, Text{});
  c.put(AreaId{1}, Area{});
  c.put(ImageId{1}, Image{});
  const Document doc(std::move(c));
  struct Case {
    OpCodes op;
    std::string message;
  };
  // The prefixes b, p, r, x, t, a and i are how each kind's id displays.
  const Case cases[] = {
      {op::create(BlockId{1}, Block{}), "invalid block id b1"},
      {op::update(BlockId{2}, BlockUpdate::Locked{true}), "invalid block id b2"},
      {op::remove(BlockId{2}), "invalid block id b2"},
      {op::create(PinId{1}, Pin{}), "invalid pin id p1"},
      {op::update(PinId{5}, PinUpdate::FlipLR{true}), "invalid pin id p5"},
      {op::remove(PinId{5}), "invalid pin id p5"},
      {op::create(RouteId{1}, Route{}), "invalid route id r1"},
      {op::update(RouteId{7}, RouteUpdate::Name{"n"}), "invalid route id r7"},
      {op::remove(RouteId{7}), "invalid route id r7"},
      {op::create(RouteLabelId{1}, RouteLabel{}), "invalid route label id x1"},
      {op::update(RouteLabelId{3}, RouteLabelUpdate::Pos{FracVal{1}}), "invalid route label id x3"},
      {op::remove(RouteLabelId{3}), "invalid route label id x3"},
      {op::create(TextId{1}, Text{}), "invalid text id t1"},
      {op::update(TextId{4}, TextUpdate::Text{"t"}), "invalid text id t4"},
      {op::remove(TextId{4}), "invalid text id t4"},
      {op::create(AreaId{1}, Area{}), "invalid area id a1"},
      {op::update(AreaId{4}, AreaUpdate::Role{Role::Accent2}), "invalid area id a4"},
      {op::remove(AreaId{4}), "invalid area id a4"},
      {op::create(ImageId{1}, Image{}), "invalid image id i1"},
      {op::update(ImageId{4}, ImageUpdate::Rect{{}}), "invalid image id i4"},
      {op::remove(ImageId{4}), "invalid image id i4"},
  };
  // On failure, the op-code's debug text shows which row broke.
  for (const auto& row : cases) EXPECT_EQ(refusal(doc, {row.op}), row.message) << debug_text(row.op);
}

TEST(Fold, LinkErrorsNameTheEntityAndTheMissingTarget) {
  const Document doc = sample();
  struct Case {
    std::vector<OpCodes> ops;
    std::string message;
  };
  // p0 is refused even though 0 means the root for blocks, because a route's ends must be existing
  // pins. A default RouteLabel names r0, which the sample lacks.
  const Case cases[] = {
      {{op::update(BlockId{3}, BlockUpdate::Parent{BlockId{9}})}, "Block b3 parent b9 is not a block in the document"},
      {{op::create(PinId{5}, pin_on(BlockId{9}))}, "Pin p5 owner b9 is not a block in the document"},
      {{op::create(RouteId{5}, wire(PinId{1}, PinId{2}, BlockId{9}))},
       "Route r5 owner b9 is not a block in the document"},
      {{op::create(RouteId{5}, wire(PinId{8}, PinId{9}))}, "Route r5 from pin p8 is not a pin in the document"},
      {{op::create(RouteId{5}, wire(PinId{1}, PinId{9}))}, "Route r5 to pin p9 is not a pin in the document"},
      {{op::create(RouteId{5}, wire(PinId{0}, PinId{1}))}, "Route r5 from pin p0 is not a pin in the document"},
      {{op::update(RouteLabelId{1}, RouteLabelUpdate::Owner{RouteId{9}})},
       "RouteLabel x1 owner r9 is not a route in the document"},
      {{op::create(RouteLabelId{2}, RouteLabel{})}, "RouteLabel x2 owner r0 is not a route in the document"},
      {{op::create(TextId{1}, Text{.owner = BlockId{9}})}, "Text t1 owner b9 is not a block in the document"},
      {{op::create(AreaId{1}, Area{.owner = BlockId{9}})}, "Area a1 owner b9 is not a block in the document"},
      {{op::create(ImageId{1}, Image{.owner = BlockId{9}})}, "Image i1 owner b9 is not a block in the document"},
      {{op::title_top(BlockId{9})}, "top b9 is not a block in the document"},
      {{op::update(BlockId{1}, BlockUpdate::Parent{BlockId{1}})}, "Block b1 is in a cycle of parent links"},
  };
  for (const auto& c : cases) EXPECT_EQ(refusal(doc, c.ops), c.message) << debug_text(c.ops.front());

  // Entities at the root need no block 0.
  EXPECT_EQ(refusal(doc, {op::create(TextId{1}, Text{}), op::create(AreaId{1}, Area{}),
                          op::create(ImageId{1}, Image{}), op::create(PinId{5}, Pin{}),
                          op::create(RouteId{5}, wire(PinId{5}, PinId{5}))}),
            "folded");
}

// The expected order follows the fold's passes: all op-codes applied, which raises presence
// faults; then wires left on deleted pins; then each touched record checked in op-code order.
TEST(Fold, ChecksComeInOrderPresenceThenDeletedPinsThenRecords) {
  const Document doc = sample();
  // A presence error later in the commit wins over a bad link earlier on.
  EXPECT_EQ(refusal(doc, {op::create(PinId{5}, pin_on(BlockId{9})), op::remove(TextId{1})}), "invalid text id t1");
  // A wire left on a deleted pin wins over a bad link of another op-code.
  EXPECT_EQ(refusal(doc, {op::create(PinId{5}, pin_on(BlockId{9})), op::remove(PinId{1})}),
            "Route r1 from pin p1 is not a pin in the document");
  // Records are checked in op-code order; a route's owner before its ends.
  EXPECT_EQ(refusal(doc, {op::create(RouteId{5}, wire(PinId{8}, PinId{9}, BlockId{9})),
                          op::create(PinId{5}, pin_on(BlockId{9}))}),
            "Route r5 owner b9 is not a block in the document");
  // A block's parent before its cycle.
  EXPECT_EQ(refusal(doc, {op::update(BlockId{1}, BlockUpdate::Parent{BlockId{3}}),
                          op::update(BlockId{2}, BlockUpdate::Parent{BlockId{7}})}),
            "Block b1 is in a cycle of parent links");
}

// r1 is named because routes are scanned in id order, and for r1 the from pin p1 still exists but
// the to pin p2 does not.
TEST(Fold, WiresOnDeletedPins) {
  const Document doc = sample();
  // Pin 2 is the `to` of route 1 and the `from` of route 2: route 1 is named.
  EXPECT_EQ(refusal(doc, {op::remove(PinId{2})}), "Route r1 to pin p2 is not a pin in the document");
  // Deleting the wires too, before or after, lets it fold.
  EXPECT_EQ(refusal(doc, {op::remove(RouteLabelId{1}), op::remove(RouteId{1}), op::remove(PinId{2}),
                          op::remove(RouteId{2})}),
            "folded");
  // A pin deleted and created again still refuses the wires that survive.
  EXPECT_EQ(refusal(doc, {op::remove(PinId{2}), op::create(PinId{2}, pin_on(BlockId{2}))}),
            "Route r1 to pin p2 is not a pin in the document");
}

// Deleting a block does not cascade to its pins, its children or the title block's top.
TEST(Fold, DeletionRemovesOnlyTheEntityItself) {
  const Document doc = sample();
  const auto next = doc.try_apply(commit_of({op::remove(BlockId{1})}));
  ASSERT_TRUE(next.has_value()) << display_text(next.error());
  EXPECT_EQ(next->block(BlockId{1}), nullptr);
  // The pins and the child keep their now dangling links.
  EXPECT_EQ(next->pin(PinId{1})->owner, BlockId{1});
  EXPECT_EQ(next->block(BlockId{3})->parent, BlockId{1});
  // Until an op-code touches them.
  EXPECT_EQ(refusal(*next, {op::update(PinId{1}, PinUpdate::Name{"a"})}),
            "Pin p1 owner b1 is not a block in the document");
  // A deleted top is only checked when the title block is touched.
  EXPECT_EQ(refusal(*next, {op::title_name("Renamed")}), "top b1 is not a block in the document");
  // Setting the top to ROOT passes, because the top check accepts the root besides existing
  // blocks.
  EXPECT_EQ(refusal(*next, {op::title_name("Renamed"), op::title_top(ROOT)}), "folded");
}

// Deleting and creating an id in one commit is allowed, and it is the new record whose parent is
// validated.
TEST(Fold, DeleteAndCreateAgainValidatesTheNewRecord) {
  const Document doc = sample();
  EXPECT_EQ(refusal(doc, {op::remove(BlockId{3}), op::create(BlockId{3}, block_in(BlockId{2}))}), "folded");
  EXPECT_EQ(refusal(doc, {op::remove(BlockId{3}), op::create(BlockId{3}, block_in(BlockId{8}))}),
            "Block b3 parent b8 is not a block in the document");
}

// Validation runs in op-code order, so b2 is reported, not b1.
TEST(Fold, ParentCyclesAreRefusedNamingTheFirstBlockChecked) {
  const Document doc = sample();
  EXPECT_EQ(refusal(doc, {op::update(BlockId{2}, BlockUpdate::Parent{BlockId{1}}),
                          op::update(BlockId{1}, BlockUpdate::Parent{BlockId{2}})}),
            "Block b2 is in a cycle of parent links");
  // A longer loop through blocks the commit did not touch.
  EXPECT_EQ(refusal(doc, {op::update(BlockId{1}, BlockUpdate::Parent{BlockId{3}})}),
            "Block b1 is in a cycle of parent links");
  // A parent chain that ends at an absent block is no cycle.
  Content c;
  // Block 1's parent b40 does not exist. Block 1 is not touched, so its own link is never checked,
  // and walking up from b2 ends without finding a loop.
  c.put(BlockId{1}, block_in(BlockId{40}));
  const Document dangling(std::move(c));
  EXPECT_EQ(refusal(dangling, {op::create(BlockId{2}, block_in(BlockId{1}))}), "folded");
}

// Block depth's parent is (depth + 1) % (depth + 1), which is 0, the root. For example, b50000
// sits under the root and b49999 under b50000.
TEST(Fold, DeepChainsFoldAndLoopsThroughThemAreRefused) {
  // Block i inside block i + 1, created in one commit in ascending order, so
  // that the check of each block would walk the whole chain above it.
  constexpr std::uint32_t depth = 50000;
  std::vector<OpCodes> ops;
  for (std::uint32_t i = 1; i <= depth; ++i)
    ops.push_back(op::create(BlockId{i}, block_in(BlockId{(i + 1) % (depth + 1)})));
  const auto chain = Document().try_apply(commit_of(ops));
  ASSERT_TRUE(chain.has_value());
  // All 50000 creates landed and every block reaches the root.
  EXPECT_EQ(chain->content().blocks.size(), depth);

  // Closing the chain into a loop names the first block checked.
  EXPECT_EQ(refusal(*chain, {op::update(BlockId{depth / 2}, BlockUpdate::Locked{true}),
                             op::update(BlockId{depth}, BlockUpdate::Parent{BlockId{1}})}),
            "Block b25000 is in a cycle of parent links");
  // Blocks shown to reach the root do not hide a loop met later, nor one
  // that the chain itself leads into.
  ops.push_back(op::create(BlockId{depth + 1}, block_in(BlockId{depth + 2})));
  ops.push_back(op::create(BlockId{depth + 2}, block_in(BlockId{depth + 1})));
  ops.push_back(op::create(BlockId{depth + 3}, block_in(BlockId{depth + 1})));
  EXPECT_EQ(refusal(Document(), ops), "Block b50001 is in a cycle of parent links");
  // Index depth - 1 holds the create of block depth. Pointing it at b50003 makes every chain block
  // lead into the pair's loop, so the first block checked, b1, is refused.
  ops[depth - 1] = op::create(BlockId{depth}, block_in(BlockId{depth + 3}));
  EXPECT_EQ(refusal(Document(), ops), "Block b1 is in a cycle of parent links");
}

TEST(Fold, BlockZeroFromAFileNeitherHangsNorLoops) {
  // Id 0 names both a block and, as a parent, the root.
  Content c;
  // Block 0's parent 0 is read as the root, not as itself, so neither b0 nor b5 under it forms a
  // loop.
  c.put(BlockId{0}, block_in(ROOT));
  c.put(BlockId{5}, block_in(BlockId{0}));
  // This self loop is refused only when an op-code touches b6.
  c.put(BlockId{6}, block_in(BlockId{6}));  // a file-born self loop
  const Document doc(std::move(c));
  EXPECT_EQ(refusal(doc, {op::update(BlockId{0}, BlockUpdate::Locked{true}),
                          op::update(BlockId{5}, BlockUpdate::Locked{true})}),
            "folded");
  EXPECT_EQ(refusal(doc, {op::update(BlockId{6}, BlockUpdate::Locked{true})}),
            "Block b6 is in a cycle of parent links");
  // A route label may name route 0 once such a route exists.
  Content r;
  r.put(PinId{1}, Pin{});
  r.put(RouteId{0}, wire(PinId{1}, PinId{1}));
  // The label's default owner is r0, which exists here.
  EXPECT_EQ(refusal(Document(std::move(r)), {op::create(RouteLabelId{1}, RouteLabel{})}), "folded");
}

TEST(Fold, TitleBlockChanges) {
  const Document doc = sample();
  const auto next = doc.try_apply(commit_of({op::title_name("Power"), op::title_top(BlockId{2})}));
  ASSERT_TRUE(next.has_value());
  EXPECT_EQ(next->content().title_block, (TitleBlock{"Power", BlockId{2}}));
  // The top is checked even when only the name changed.
  Content c;
  c.title_block.top = BlockId{4};
  // Any title-block op checks the top, so a top that was bad before this commit refuses a rename.
  EXPECT_EQ(refusal(Document(std::move(c)), {op::title_name("x")}), "top b4 is not a block in the document");
}

TEST(Fold, AssetsAreFiledOnceAndCheckedEveryTime) {
  // The two assets have the same bytes but different formats.
  const Asset first = Asset::svg(SharedBytes::copy_of("<svg/>"));
  const Asset same_bytes_as_png = Asset::png(SharedBytes::copy_of("<svg/>"));
  const AssetHash name = first.hash();
  const Document doc;
  // Every asset op-code is checked against its hash, so this fold succeeds only if the png payload
  // also hashes to name. Only the first payload is kept.
  const auto next = doc.try_apply(commit_of({op::file_asset(name, first), op::file_asset(name, same_bytes_as_png)}));
  ASSERT_TRUE(next.has_value());
  ASSERT_NE(next->asset(name), nullptr);
  EXPECT_EQ(*next->asset(name), first);
  // The filed asset shares its bytes with the op-code's payload rather than holding a copy.
  EXPECT_TRUE(next->asset(name)->bytes.shares_with(first.bytes));

  const Asset other = Asset::png(SharedBytes::copy_of("png"));
  // A name that is already filed does not excuse a payload that hashes elsewhere.
  EXPECT_EQ(refusal(*next, {op::file_asset(name, other)}),
            "the payload filed under asset " + display_text(name) + " does not hash to it");

  // The check refuses only sizes above the limit, so exactly 4194304 bytes folds and one byte more
  // does not.
  const Asset at_limit = Asset::png(SharedBytes(std::vector<std::uint8_t>(4194304, 1)));
  const Asset over_limit = Asset::png(SharedBytes(std::vector<std::uint8_t>(4194305, 1)));
  EXPECT_EQ(refusal(doc, {op::file_asset(at_limit.hash(), at_limit)}), "folded");
  EXPECT_EQ(refusal(doc, {op::file_asset(over_limit.hash(), over_limit)}),
            "asset " + display_text(over_limit.hash()) + " is 4194305 bytes, over the 4194304-byte limit");
}

TEST(Fold, AllocatorRisesToEveryIdNamed) {
  const Document doc = sample();
  // The allocator rises for ids that are created and then deleted in the same commit. The patch of
  // b2 leaves blocks at 3, since 2 is below it.
  const auto next = doc.try_apply(commit_of({op::create(TextId{40}, Text{}), op::remove(TextId{40}),
                                             op::create(PinId{7}, Pin{}), op::remove(PinId{7}),
                                             op::update(BlockId{2}, BlockUpdate::Locked{true})}));
  ASSERT_TRUE(next.has_value());
  EXPECT_EQ(next->ids(), (Allocator{.blocks = 3, .pins = 7, .routes = 2, .route_labels = 1, .texts = 40}));
}

// Patching writes a copy owned by the fold, never the shared source record.
TEST(Fold, CopiesOnlyThePatchedRecordsAndLeavesTheSourceAlone) {
  const Document doc = sample();
  const Block* const source_block = doc.block(BlockId{2});
  const auto next = doc.try_apply(commit_of({
      op::update(BlockId{2}, BlockUpdate::Rect{{{1, 2}, {3, 4}}}),
      op::update(BlockId{2}, BlockUpdate::Locked{true}),
      op::create(TextId{1}, Text{}),
      op::update(TextId{1}, TextUpdate::Text{"hello"}),
      op::update(TextId{1}, TextUpdate::Width{NonZeroU32::make(3)}),
  }));
  ASSERT_TRUE(next.has_value());
  // The source is untouched.
  EXPECT_EQ(doc.block(BlockId{2}), source_block);
  EXPECT_EQ(*source_block, block_in(ROOT));
  EXPECT_EQ(doc.text(TextId{1}), nullptr);
  // Both patches reached the one copy.
  Block expected = block_in(ROOT);
  expected.rect = {{1, 2}, {3, 4}};
  expected.locked = true;
  EXPECT_EQ(*next->block(BlockId{2}), expected);
  EXPECT_NE(next->block(BlockId{2}), source_block);
  EXPECT_EQ(*next->text(TextId{1}), (Text{.text = "hello", .width = NonZeroU32::make(3)}));
  // Every record the commit did not touch is shared, not copied.
  EXPECT_EQ(next->block(BlockId{1}), doc.block(BlockId{1}));
  EXPECT_EQ(next->block(BlockId{3}), doc.block(BlockId{3}));
  EXPECT_EQ(next->route(RouteId{1}), doc.route(RouteId{1}));
  // A later fold copies again rather than writing into a shared record.
  const auto third = next->try_apply(commit_of({op::update(BlockId{2}, BlockUpdate::Locked{false})}));
  ASSERT_TRUE(third.has_value());
  EXPECT_TRUE(next->block(BlockId{2})->locked);
  EXPECT_FALSE(third->block(BlockId{2})->locked);
}

// Creates and first patches that ascend wait in a run filed at once; a
// fold of random runs, with ids going back, patched twice, deleted, made
// again and missing, answers as the op-codes applied one by one, leaves its
// source alone and shares every record it did not touch.
TEST(Fold, RunsOfCreatesAndPatchesAnswerAsOneByOne) {
  // The fixed seed makes every round repeat identically.
  std::mt19937 rng(11);
  for (int round = 0; round < 200; ++round) {
    Content c;
    std::map<std::uint32_t, Text> model;
    // Ids from 1 to 40, stepping by 1 to 3, leave gaps, so some patches and deletes hit absent
    // ids.
    for (std::uint32_t id = 1; id <= 40; id += 1 + rng() % 3) {
      Text t;
      t.text = std::to_string(id);
      c.put(TextId{id}, t);
      model[id] = t;
    }
    const Document doc(std::move(c));
    std::vector<OpCodes> ops;
    bool refused = false;
    std::uint32_t id = 1 + rng() % 10;
    const int count = 1 + static_cast<int>(rng() % 60);
    for (int k = 0; k < count; ++k) {
      // Mostly on upwards, now and then the same id again or back down.
      const std::uint32_t step = rng() % 8;
      // One step in eight repeats the id and one in eight jumps to 1 through 45, which may go back
      // down or past 40. The rest climb by 1 to 3 and keep the run ascending.
      id = step == 0 ? id : step == 1 ? 1 + rng() % 45 : id + 1 + rng() % 3;
      const std::string text = "r" + std::to_string(round) + "k" + std::to_string(k);
      // Cases 2 and 3 both patch, so about half the op-codes are patches.
      switch (rng() % 4) {
        case 0:
          ops.push_back(op::create(TextId{id}, Text{.text = text}));
          // The model refuses exactly where the fold would: a create of a present id, or a patch
          // or delete of an absent one.
          refused = refused || model.contains(id);
          model[id] = Text{.text = text};
          break;
        case 1:
          ops.push_back(op::remove(TextId{id}));
          refused = refused || model.erase(id) == 0;
          break;
        default:
          ops.push_back(op::update(TextId{id}, TextUpdate::Text{text}));
          refused = refused || !model.contains(id);
          if (model.contains(id)) model[id].text = text;
      }
      // The fold stops at its first fault, so the ops list ends at the first refused op-code and
      // later ones would add nothing.
      if (refused) break;
    }
    const auto next = doc.try_apply(commit_of(ops));
    ASSERT_EQ(next.has_value(), !refused) << "round " << round;
    if (!next) continue;
    std::map<std::uint32_t, Text> folded;
    // Entries are collected into a std::map keyed by the raw id, so the comparison ignores how the
    // document orders its map.
    for (const auto& [key, text] : next->content().texts) folded[key.value] = *text;
    ASSERT_EQ(folded, model) << "round " << round;
    for (const auto& [key, text] : doc.content().texts) {
      // Source texts keep their original strings, so no patch wrote through to a record still
      // shared with doc.
      EXPECT_EQ(text->text, std::to_string(key.value)) << "the source is untouched, round " << round;
      const bool touched = std::ranges::any_of(ops, [&](const OpCodes& op) {
        const auto* t = std::get_if<OpCodes::Text>(&op.op);
        return t != nullptr && t->id == key;
      });
      // A text no op-code named must be the very same record, compared by pointer.
      if (!touched) EXPECT_EQ(next->text(key), text.get()) << "shared, round " << round;
    }
  }
}

TEST(FoldError, DisplayAndDiagnosticTexts) {
  // The default Asset's hash gives the hash faults a value, and both of its text forms are built
  // with the hash's own functions.
  const AssetHash hash = Asset{}.hash();
  const std::string hex = display_text(hash);
  struct Case {
    FoldError error;
    std::string display;
    std::string debug;
  };
  const Case cases[] = {
      {FoldError::InvalidBlockId{BlockId{3}}, "invalid block id b3", "InvalidBlockId(b3)"},
      {FoldError::InvalidPinId{PinId{3}}, "invalid pin id p3", "InvalidPinId(p3)"},
      {FoldError::InvalidRouteId{RouteId{3}}, "invalid route id r3", "InvalidRouteId(r3)"},
      {FoldError::InvalidRouteLabelId{RouteLabelId{3}}, "invalid route label id x3", "InvalidRouteLabelId(x3)"},
      {FoldError::InvalidTextId{TextId{3}}, "invalid text id t3", "InvalidTextId(t3)"},
      {FoldError::InvalidAreaId{AreaId{3}}, "invalid area id a3", "InvalidAreaId(a3)"},
      {FoldError::InvalidImageId{ImageId{3}}, "invalid image id i3", "InvalidImageId(i3)"},
      {FoldError::InvalidBlockParent{BlockId{1}, BlockId{2}}, "Block b1 parent b2 is not a block in the document",
       "InvalidBlockParent(b1, b2)"},
      {FoldError::InvalidPinOwner{PinId{1}, BlockId{2}}, "Pin p1 owner b2 is not a block in the document",
       "InvalidPinOwner(p1, b2)"},
      {FoldError::InvalidRouteOwner{RouteId{1}, BlockId{2}}, "Route r1 owner b2 is not a block in the document",
       "InvalidRouteOwner(r1, b2)"},
      {FoldError::InvalidRouteFrom{RouteId{1}, PinId{2}}, "Route r1 from pin p2 is not a pin in the document",
       "InvalidRouteFrom(r1, p2)"},
      {FoldError::InvalidRouteTo{RouteId{1}, PinId{2}}, "Route r1 to pin p2 is not a pin in the document",
       "InvalidRouteTo(r1, p2)"},
      {FoldError::InvalidRouteLabelOwner{RouteLabelId{1}, RouteId{2}},
       "RouteLabel x1 owner r2 is not a route in the document", "InvalidRouteLabelOwner(x1, r2)"},
      {FoldError::InvalidTextOwner{TextId{1}, BlockId{2}}, "Text t1 owner b2 is not a block in the document",
       "InvalidTextOwner(t1, b2)"},
      {FoldError::InvalidAreaOwner{AreaId{1}, BlockId{2}}, "Area a1 owner b2 is not a block in the document",
       "InvalidAreaOwner(a1, b2)"},
      {FoldError::InvalidTop{BlockId{4}}, "top b4 is not a block in the document", "InvalidTop(b4)"},
      {FoldError::InvalidImageOwner{ImageId{1}, BlockId{2}}, "Image i1 owner b2 is not a block in the document",
       "InvalidImageOwner(i1, b2)"},
      {FoldError::BlockCycle{BlockId{5}}, "Block b5 is in a cycle of parent links", "BlockCycle(b5)"},
      {FoldError::AssetHashMismatch{hash}, "the payload filed under asset " + hex + " does not hash to it",
       "AssetHashMismatch(" + debug_text(hash) + ")"},
      {FoldError::AssetTooLarge{hash, 5000000}, "asset " + hex + " is 5000000 bytes, over the 4194304-byte limit",
       "AssetTooLarge(" + debug_text(hash) + ", 5000000)"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(display_text(c.error), c.display);
    EXPECT_EQ(debug_text(c.error), c.debug);
  }
}

TEST(Content, DiagnosticTextListsEveryMapByKey) {
  Content c;
  c.title_block.name = "T";
  c.put(RouteLabelId{2}, RouteLabel{RouteId{1}, FracVal{5}});
  c.assets.set(AssetHash{}, Asset::png(SharedBytes::copy_of("a")));
  // Maps print in key order with their records' debug texts. The asset's payload prints as the
  // list of its byte values, here 97 for the one character "a".
  EXPECT_EQ(debug_text(c),
            "Content { version: FormatVersion(3), title_block: TitleBlock { name: \"T\", top: b0 }, blocks: {}, "
            "pins: {}, routes: {}, route_labels: {x2: RouteLabel { owner: r1, pos: FracVal(5) }}, texts: {}, "
            "areas: {}, images: {}, assets: {" +
                debug_text(AssetHash{}) + ": Png([97])} }");
}

TEST(UnsupportedVersion, DisplayText) {
  // 4 is one above the newest format this build reads, and the message names that limit, 3.
  EXPECT_EQ(display_text(UnsupportedVersion{4}), "document format version 4 is newer than this build reads (up to 3)");
  EXPECT_EQ(debug_text(FormatVersion{3}), "FormatVersion(3)");
}

}  // namespace
}  // namespace quernel::doc
