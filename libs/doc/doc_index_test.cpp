/*
 * Tests for building a DocIndex, for when `view` keeps or brings an index up to date, and for the
 * block walks: parent_chain, descendants and ParentCycles.
 */
#include "doc/doc_index.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <unordered_set>

#include "doc/walks.h"

namespace quernel::doc {
namespace {

// Turns an id set into a plain vector so expectations can list ids; the tests below expect them in
// ascending order.
template <EntityKind K>
std::vector<Id<K>> members(const IdSet<K>& set) {
  return set.ids();
}

// A block with nothing set but its parent.
Block block_in(BlockId parent) { return Block{.parent = parent}; }
// A route between two pins, owned by the root unless told otherwise.
Route wire(PinId from, PinId to, BlockId owner = ROOT) { return Route{.owner = owner, .from = from, .to = to}; }

// Even an empty document gets the root's entry, while an index never built has none, not even for
// the root.
TEST(DocIndex, EmptyDocumentHasOnlyTheRoot) {
  const DocIndex index = DocIndex::of(Document());
  ASSERT_EQ(index.blocks.size(), 1u);
  ASSERT_NE(index.scope(ROOT), nullptr);
  EXPECT_EQ(*index.scope(ROOT), BlockIndex{});
  EXPECT_TRUE(index.routes.empty());
  EXPECT_TRUE(index.pins.empty());
  EXPECT_FALSE(index.holds_block(ROOT));

  const DocIndex unbuilt;
  EXPECT_FALSE(unbuilt.stamp.has_value());
  EXPECT_EQ(unbuilt.scope(ROOT), nullptr);
  EXPECT_FALSE(unbuilt.holds_block(BlockId{1}));
}

// One document holding every kind of dangling link: absent parents, owners and routes, and a route
// end that names no pin.
TEST(DocIndex, FilesEveryMemberUnderItsOwner) {
  Content c;
  c.put(BlockId{1}, block_in(ROOT));
  c.put(BlockId{2}, block_in(BlockId{1}));
  c.put(BlockId{3}, block_in(BlockId{1}));
  c.put(BlockId{4}, block_in(BlockId{99}));  // parent absent
  c.put(PinId{1}, Pin{.owner = BlockId{1}});
  c.put(PinId{2}, Pin{.owner = ROOT});
  c.put(PinId{3}, Pin{.owner = BlockId{98}});  // owner absent
  c.put(RouteId{1}, wire(PinId{1}, PinId{2}));
  c.put(RouteId{2}, wire(PinId{1}, PinId{1}, BlockId{1}));  // both ends on one pin
  c.put(RouteId{3}, wire(PinId{50}, PinId{2}, BlockId{97}));  // from names no pin, owner absent
  c.put(RouteLabelId{1}, RouteLabel{.owner = RouteId{1}});
  c.put(RouteLabelId{2}, RouteLabel{.owner = RouteId{96}});  // route absent
  c.put(TextId{1}, Text{.owner = BlockId{2}});
  c.put(AreaId{1}, Area{.owner = ROOT});
  c.put(ImageId{1}, Image{.owner = BlockId{3}});
  c.put(ImageId{2}, Image{.owner = BlockId{95}});
  const Document doc(std::move(c));
  const DocIndex index = DocIndex::of(doc);

  EXPECT_EQ(index.stamp, doc.stamp());
  // Five is the root's entry plus blocks 1 to 4; block 4 gets one though its parent 99 is absent.
  EXPECT_EQ(index.blocks.size(), 5u);
  const BlockIndex& root = *index.scope(ROOT);
  EXPECT_EQ(members(root.children), (std::vector<BlockId>{BlockId{1}}));
  EXPECT_EQ(members(root.pins), (std::vector<PinId>{PinId{2}}));
  EXPECT_EQ(members(root.routes), (std::vector<RouteId>{RouteId{1}}));
  EXPECT_EQ(members(root.areas), (std::vector<AreaId>{AreaId{1}}));

  const BlockIndex& one = *index.scope(BlockId{1});
  EXPECT_EQ(members(one.children), (std::vector<BlockId>{BlockId{2}, BlockId{3}}));
  EXPECT_EQ(members(one.pins), (std::vector<PinId>{PinId{1}}));
  EXPECT_EQ(members(one.routes), (std::vector<RouteId>{RouteId{2}}));
  EXPECT_EQ(members(index.scope(BlockId{2})->texts), (std::vector<TextId>{TextId{1}}));
  EXPECT_EQ(members(index.scope(BlockId{3})->images), (std::vector<ImageId>{ImageId{1}}));

  // Block 4's parent is absent: it has an entry but is nobody's child.
  ASSERT_NE(index.scope(BlockId{4}), nullptr);
  for (const auto& [id, entry] : index.blocks) EXPECT_FALSE(entry.children.contains(BlockId{4}));
  // Pin 3's owner is absent: filed nowhere.
  for (const auto& [id, entry] : index.blocks) EXPECT_FALSE(entry.pins.contains(PinId{3}));

  // Route 2 ends on pin 1 at both ends, yet it is listed once.
  EXPECT_EQ(members(index.pin(PinId{1})->routes), (std::vector<RouteId>{RouteId{1}, RouteId{2}}));
  EXPECT_EQ(members(index.pin(PinId{2})->routes), (std::vector<RouteId>{RouteId{1}, RouteId{3}}));
  // Pin 50 belongs to no record, but a route ends on it, so it gets an entry.
  EXPECT_EQ(members(index.pin(PinId{50})->routes), (std::vector<RouteId>{RouteId{3}}));
  EXPECT_EQ(index.pin(PinId{3}), nullptr);
  // Pin entries come only from route ends: pins 1, 2 and 50, but not pin 3, which no route
  // touches.
  EXPECT_EQ(index.pins.size(), 3u);

  EXPECT_EQ(members(index.route(RouteId{1})->labels), (std::vector<RouteLabelId>{RouteLabelId{1}}));
  EXPECT_TRUE(index.route(RouteId{2})->labels.empty());
  // Route 3 gets an entry though its owner 97 is absent; each route has one, whoever owns it.
  EXPECT_EQ(index.routes.size(), 3u);
  EXPECT_EQ(index.route(RouteId{96}), nullptr);

  for (std::uint32_t b = 1; b <= 4; ++b) EXPECT_TRUE(index.holds_block(BlockId{b}));
  EXPECT_FALSE(index.holds_block(BlockId{99}));
}

// The index is only checked by stamp: the same stamp leaves it untouched, and a new one brings it
// to the new document.
TEST(DocIndex, ViewRebuildsOnlyForANewStamp) {
  Content c;
  c.put(BlockId{1}, block_in(ROOT));
  const Document doc(std::move(c));
  const Document copy_before = doc;
  DocIndex index;
  const DocView first = index.view(doc);
  EXPECT_EQ(&first.doc, &doc);
  EXPECT_EQ(&first.index, &index);
  EXPECT_EQ(index.stamp, doc.stamp());

  // The same stamp keeps the index as it is, even if it was altered.
  index.blocks.erase(BlockId{1});
  index.view(doc);
  EXPECT_FALSE(index.holds_block(BlockId{1}));

  // A fold's new stamp rebuilds it; equal content still rebuilds.
  const Document next = *doc.try_apply(Commit{"Delete", {op::remove(BlockId{1})}});
  index.view(next);
  EXPECT_EQ(index.stamp, next.stamp());
  EXPECT_FALSE(index.holds_block(BlockId{1}));
  // A commit with no op-codes still draws a fresh stamp, so the index is brought to `same` and
  // block 1 is back.
  const Document same = *doc.try_apply(Commit{"Nothing", {}});
  index.view(same);
  EXPECT_TRUE(index.holds_block(BlockId{1}));
  // Neither view nor try_apply changed the original document.
  EXPECT_EQ(doc, copy_before);
}

// ROOT is 0, so a block numbered 0 would otherwise be filed as its own child; the same holds for a
// block that names itself as parent.
TEST(DocIndex, NoBlockIsItsOwnChild) {
  Content c;
  c.put(BlockId{0}, block_in(ROOT));       // block 0 at the root: shares the root's entry
  c.put(BlockId{1}, block_in(BlockId{0}));  // parent 0 is the root
  c.put(BlockId{2}, block_in(BlockId{2}));  // names itself
  c.put(BlockId{3}, block_in(BlockId{4}));  // 3 and 4 are each other's parent
  c.put(BlockId{4}, block_in(BlockId{3}));
  const Document doc(std::move(c));
  const DocIndex index = DocIndex::of(doc);
  EXPECT_EQ(members(index.scope(ROOT)->children), (std::vector<BlockId>{BlockId{1}}));
  EXPECT_TRUE(index.scope(BlockId{2})->children.empty());
  // Blocks 3 and 4 are each other's parent, and each is filed as the other's child; only a
  // self-link is left out.
  EXPECT_EQ(members(index.scope(BlockId{3})->children), (std::vector<BlockId>{BlockId{4}}));
  EXPECT_FALSE(index.holds_block(ROOT));
}

// parent_chain follows parent links from a block, and descendants walks down through the index's
// child sets. Each must end at the root, at an absent block, or at an id it has already passed.
TEST(Walks, StopAtTheRootAnAbsentBlockOrARepeatedId) {
  Content c;
  c.put(BlockId{0}, block_in(BlockId{7}));
  c.put(BlockId{7}, block_in(ROOT));
  c.put(BlockId{1}, block_in(ROOT));
  c.put(BlockId{2}, block_in(BlockId{1}));
  c.put(BlockId{3}, block_in(BlockId{2}));
  c.put(BlockId{4}, block_in(BlockId{1}));
  c.put(BlockId{5}, block_in(BlockId{6}));  // 5 and 6 form a loop
  c.put(BlockId{6}, block_in(BlockId{5}));
  c.put(BlockId{8}, block_in(BlockId{8}));
  c.put(BlockId{9}, block_in(BlockId{40}));  // parent absent
  const Document doc(std::move(c));
  const DocIndex index = DocIndex::of(doc);

  EXPECT_EQ(parent_chain(doc, BlockId{3}), (std::vector<BlockId>{BlockId{3}, BlockId{2}, BlockId{1}}));
  // The loop: 5 leads to 6, whose parent 5 has already been passed, so the chain stops at {5, 6}.
  EXPECT_EQ(parent_chain(doc, BlockId{5}), (std::vector<BlockId>{BlockId{5}, BlockId{6}}));
  EXPECT_EQ(parent_chain(doc, BlockId{8}), (std::vector<BlockId>{BlockId{8}}));
  EXPECT_EQ(parent_chain(doc, BlockId{9}), (std::vector<BlockId>{BlockId{9}}));
  // Block 0's parent is 7 and 7's parent is the root, so the chain is {0, 7}.
  EXPECT_EQ(parent_chain(doc, BlockId{0}), (std::vector<BlockId>{BlockId{0}, BlockId{7}}));
  EXPECT_TRUE(parent_chain(doc, BlockId{77}).empty());

  EXPECT_EQ(descendants(index, BlockId{1}), (std::vector<BlockId>{BlockId{2}, BlockId{3}, BlockId{4}}));
  // Blocks 5, 6, 8 and 9 hang from loops or absent parents, so no walk from the root reaches them.
  // Block 0 shares the root's entry, so it is not counted either.
  EXPECT_EQ(descendants(index, ROOT), (std::vector<BlockId>{BlockId{1}, BlockId{2}, BlockId{3}, BlockId{4},
                                                            BlockId{7}}));
  EXPECT_EQ(descendants(index, BlockId{5}), (std::vector<BlockId>{BlockId{6}}));
  EXPECT_TRUE(descendants(index, BlockId{8}).empty());
  // Block 0 sits under 7; entering it would be entering the root again.
  EXPECT_EQ(descendants(index, BlockId{7}), (std::vector<BlockId>{BlockId{0}}));
  EXPECT_TRUE(descendants(index, BlockId{77}).empty());
}

// Blocks 1 to depth, each inside the one before it.
Content chain_of(std::uint32_t depth) {
  Content c;
  std::vector<std::pair<BlockId, std::shared_ptr<const Block>>> chain;
  for (std::uint32_t i = 1; i <= depth; ++i)
    chain.emplace_back(BlockId{i}, std::make_shared<const Block>(block_in(BlockId{i - 1})));
  // The pairs are pushed in ascending id order, as from_sorted expects; block 1's parent,
  // BlockId{0}, is the root.
  c.blocks = RecordMap<BlockKind>::from_sorted(std::move(chain));
  return c;
}

// A walk that recursed once per level would go 50,000 calls deep here.
TEST(Walks, DeepNestingNeedsNoDeepRecursion) {
  constexpr std::uint32_t depth = 50000;
  const Document doc(chain_of(depth));
  EXPECT_EQ(parent_chain(doc, BlockId{depth}).size(), depth);
  EXPECT_EQ(descendants(DocIndex::of(doc), ROOT).size(), depth);
}

// The walk of one block with a set of its own: what ParentCycles must answer.
bool plain_walk_reaches_cycle(const Document& doc, BlockId block) {
  std::unordered_set<BlockId> passed;
  BlockId current = block;
  while (const Block* record = doc.block(current)) {
    if (!passed.insert(current).second) return true;
    if (record->parent == ROOT) return false;
    current = record->parent;
  }
  return false;
}

// Each round asks a fresh ParentCycles the same questions in a permuted and rotated order. Answers
// it stored from earlier questions are thus tried in many orders against the plain walk.
TEST(ParentCycles, AgreesWithAPlainWalkInEveryOrderOfQuestions) {
  // Parent maps of blocks 0 to 7 (0 also names the root; 9 names no block),
  // with loops, chains into loops, dangling chains and block 0 itself.
  const std::vector<std::vector<std::uint32_t>> shapes = {
      {0, 0, 1, 2, 3, 4, 5, 6}, {0, 2, 3, 1, 3, 4, 5, 6}, {7, 0, 1, 2, 3, 4, 5, 0}, {0, 1, 1, 2, 9, 4, 4, 6},
      {1, 2, 0, 2, 9, 5, 4, 5}, {3, 3, 3, 3, 3, 3, 3, 3}, {0, 7, 1, 2, 3, 4, 5, 6}, {5, 5, 6, 7, 6, 0, 2, 3},
  };
  for (const auto& parents : shapes) {
    Content c;
    for (std::uint32_t i = 0; i < parents.size(); ++i) c.put(BlockId{i}, block_in(BlockId{parents[i]}));
    const Document doc(std::move(c));
    // Id 9 names no block in any shape; both walks must answer false for it.
    std::vector<std::uint32_t> order = {0, 1, 2, 3, 4, 5, 6, 7, 9};
    for (int round = 0; round < 24; ++round) {
      ParentCycles cycles(doc.content().blocks);
      for (const std::uint32_t id : order)
        EXPECT_EQ(cycles.reaches_cycle(BlockId{id}), plain_walk_reaches_cycle(doc, BlockId{id}))
            << "block " << id << " of " << ::testing::PrintToString(parents);
      std::next_permutation(order.begin(), order.end());
      std::rotate(order.begin(), order.begin() + round % 5, order.end());
    }
  }
}

// Asking deepest first means each question passes links an earlier one already followed. A finder
// that remembers its answers does about 200,000 steps, against some 200,000²/2 for a walk per
// question.
TEST(ParentCycles, FollowsEachLinkOfALongChainOnce) {
  // Asking about every block of a chain 200,000 deep, deepest first, would
  // take ~2e10 steps with a walk per block.
  constexpr std::uint32_t depth = 200000;
  Content c = chain_of(depth);
  // Blocks depth+1 and depth+2 are each other's parent: a two-block loop beside the chain.
  c.put(BlockId{depth + 1}, block_in(BlockId{depth + 2}));
  c.put(BlockId{depth + 2}, block_in(BlockId{depth + 1}));
  const Document doc(std::move(c));
  ParentCycles cycles(doc.content().blocks);
  for (std::uint32_t i = depth; i >= 1; --i) ASSERT_FALSE(cycles.reaches_cycle(BlockId{i})) << i;
  EXPECT_TRUE(cycles.reaches_cycle(BlockId{depth + 1}));
  EXPECT_TRUE(cycles.reaches_cycle(BlockId{depth + 2}));
}

}  // namespace
}  // namespace quernel::doc
