#include "doc/index_patch.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <random>
#include <vector>

#include "doc/commit.h"

namespace quernel::doc {
namespace {

// A small document with dangling links of every kind: members whose owner
// or parent is absent, and a block that names itself.
Document dangling_start() {
  Content c;
  c.put(BlockId{1}, Block{.parent = ROOT});
  c.put(BlockId{2}, Block{.parent = BlockId{1}});
  c.put(BlockId{3}, Block{.parent = BlockId{52}});
  c.put(BlockId{4}, Block{.parent = BlockId{4}});
  c.put(PinId{1}, Pin{.owner = BlockId{1}});
  c.put(PinId{2}, Pin{.owner = ROOT});
  c.put(PinId{3}, Pin{.owner = BlockId{50}});
  c.put(RouteId{1}, Route{.owner = ROOT, .from = PinId{1}, .to = PinId{2}});
  c.put(RouteId{2}, Route{.owner = BlockId{51}, .from = PinId{2}, .to = PinId{2}});
  c.put(RouteLabelId{1}, RouteLabel{.owner = RouteId{1}});
  c.put(RouteLabelId{2}, RouteLabel{.owner = RouteId{40}});
  c.put(TextId{1}, Text{.owner = BlockId{50}});
  c.put(AreaId{1}, Area{.owner = BlockId{2}});
  return Document(std::move(c));
}

// Random op-code streams (creates, deletes, re-parenting, re-ended wires,
// moves and trims, ids reused after a deletion so that a recreated owner
// claims what still names it), folded a few op-codes at a time: after each
// fold the patched index equals the one built afresh, unfiled count
// included; so does the index brought to a document of the history by
// comparing documents, as an undo brings it. A batch the fold refuses is
// dropped.
TEST(IndexPatch, EqualsTheRebuiltIndexOverRandomFolds) {
  for (std::uint32_t seed = 1; seed <= 8; ++seed) {
    std::mt19937 rng(seed);
    Document document = dangling_start();
    const auto pick = [&](std::uint32_t lo, std::uint32_t hi) { return std::uniform_int_distribution<std::uint32_t>(lo, hi)(rng); };
    // Mostly an entity the document holds (for updates and deletes) or an
    // id in the range it lacks (for creates); any id in the range else.
    const auto held = [&]<EntityKind K>(std::uint32_t hi) {
      std::vector<Id<K>> ids;
      for (const auto& [id, record] : document.content().records<K>())
        if (id.value <= hi) ids.push_back(id);
      if (ids.empty() || pick(0, 5) == 0) return Id<K>{pick(1, hi)};
      return ids[pick(0, static_cast<std::uint32_t>(ids.size() - 1))];
    };
    const auto fresh = [&]<EntityKind K>(std::uint32_t lo, std::uint32_t hi) {
      for (int tries = 0; tries < 8; ++tries) {
        const Id<K> id{pick(lo, hi)};
        if (document.content().records<K>().get(id) == nullptr) return id;
      }
      return Id<K>{pick(lo, hi)};
    };
    const auto scope = [&] { return pick(0, 2) == 0 ? ROOT : held.operator()<BlockKind>(60); };
    const auto pin = [&] { return held.operator()<PinKind>(12); };
    const auto route = [&] { return held.operator()<RouteKind>(40); };
    const auto block = [&] { return held.operator()<BlockKind>(60); };
    const std::vector<std::function<std::vector<OpCodes>()>> edits = {
        [&] { return std::vector{op::create(fresh.operator()<BlockKind>(1, 12), Block{.parent = scope()})}; },
        // Blocks 50 to 52 are named by members from the start.
        [&] { return std::vector{op::create(fresh.operator()<BlockKind>(50, 52), Block{.parent = scope()})}; },
        [&] { return std::vector{op::remove(block())}; },
        [&] { return std::vector{op::update(block(), BlockUpdate::Parent{scope()})}; },
        [&] { return std::vector{op::update(block(), BlockUpdate::Rect{GridRect{{static_cast<std::int32_t>(pick(0, 9)), 0}, {2, 2}}})}; },
        [&] { return std::vector{op::create(fresh.operator()<PinKind>(1, 12), Pin{.owner = scope()})}; },
        [&] { return std::vector{op::remove(pin())}; },
        [&] { return std::vector{op::update(pin(), PinUpdate::Owner{scope()})}; },
        [&] { return std::vector{op::create(fresh.operator()<RouteKind>(1, 10), Route{.owner = scope(), .from = pin(), .to = pin()})}; },
        [&] { return std::vector{op::remove(route())}; },
        [&] { return std::vector{op::update(route(), RouteUpdate::Owner{scope()})}; },
        [&] { return std::vector{op::update(route(), RouteUpdate::Waypoints{{}})}; },
        // A wire given other ends: deleted and created again under its id.
        [&] {
          const RouteId r = route();
          return std::vector{op::remove(r), op::create(r, Route{.owner = scope(), .from = pin(), .to = pin()})};
        },
        // Route 40 is named by a label from the start.
        [&] { return std::vector{op::create(RouteId{40}, Route{.owner = ROOT, .from = pin(), .to = pin()})}; },
        [&] { return std::vector{op::create(fresh.operator()<RouteLabelKind>(1, 8), RouteLabel{.owner = route()})}; },
        [&] { return std::vector{op::remove(held.operator()<RouteLabelKind>(8))}; },
        [&] { return std::vector{op::update(held.operator()<RouteLabelKind>(8), RouteLabelUpdate::Owner{route()})}; },
        [&] { return std::vector{op::create(fresh.operator()<TextKind>(1, 6), Text{.owner = scope()})}; },
        [&] { return std::vector{op::update(held.operator()<TextKind>(6), TextUpdate::Owner{scope()})}; },
        [&] { return std::vector{op::remove(held.operator()<TextKind>(6))}; },
        [&] { return std::vector{op::create(fresh.operator()<AreaKind>(1, 6), Area{.owner = scope()})}; },
        [&] { return std::vector{op::remove(held.operator()<AreaKind>(6))}; },
    };
    DocIndex index = DocIndex::of(document);
    std::vector<Document> history{document};
    int folds = 0;
    for (int step = 0; step < 400; ++step) {
      std::vector<OpCodes> batch;
      for (std::uint32_t n = pick(1, 4); n > 0; --n) {
        for (OpCodes& op : edits[pick(0, static_cast<std::uint32_t>(edits.size() - 1))]()) batch.push_back(std::move(op));
      }
      auto next = document.try_apply(Commit{"", batch});
      if (!next) continue;
      // A copy shares the index's entries: patching the index leaves it
      // the index of the document before.
      const DocIndex copy = index;
      patch_index(index, document, *next, batch);
      ASSERT_EQ(copy, DocIndex::of(document)) << "seed " << seed << " step " << step;
      document = std::move(*next);
      ++folds;
      ASSERT_EQ(index, DocIndex::of(document)) << "seed " << seed << " step " << step;
      // An undo or redo: the index viewed over a document of the history
      // is brought there by comparing the two documents, and back again.
      history.push_back(document);
      const Document& earlier = history[pick(0, static_cast<std::uint32_t>(history.size() - 1))];
      DocIndex jumping = index;
      (void)jumping.view(earlier);
      ASSERT_EQ(jumping, DocIndex::of(earlier)) << "seed " << seed << " step " << step;
      (void)jumping.view(document);
      ASSERT_EQ(jumping, DocIndex::of(document)) << "seed " << seed << " step " << step;
    }
    // Enough of the batches fold for the streams to mean something.
    EXPECT_GT(folds, 100) << "seed " << seed;
  }
}

// An index built for another document than the one patched from is built
// again rather than patched.
TEST(IndexPatch, RebuildsAnIndexOfAnotherDocument) {
  const Document start = dangling_start();
  const Document next = *start.try_apply(Commit{"", {op::create(BlockId{50}, Block{.parent = ROOT})}});
  DocIndex stale = DocIndex::of(next);
  stale.blocks.clear();
  patch_index(stale, start, next, std::vector{op::remove(BlockId{1})});
  EXPECT_EQ(stale, DocIndex::of(next));
}

// Documents far apart (most blocks given another parent): the comparison
// stops early and the index is built again, equal all the same.
TEST(IndexPatch, BetweenDocumentsFarApartBuildsTheIndexAgain) {
  Content c;
  for (std::uint32_t k = 1; k <= 200; ++k) c.put(BlockId{k}, Block{.parent = ROOT});
  const Document start(std::move(c));
  std::vector<OpCodes> moves;
  for (std::uint32_t k = 2; k <= 151; ++k) moves.push_back(op::update(BlockId{k}, BlockUpdate::Parent{BlockId{1}}));
  const Document far = *start.try_apply(Commit{"", moves});
  DocIndex index = DocIndex::of(start);
  (void)index.view(far);
  EXPECT_EQ(index, DocIndex::of(far));
  (void)index.view(start);
  EXPECT_EQ(index, DocIndex::of(start));
}

}  // namespace
}  // namespace quernel::doc
