#include "editor/edit/held_records.h"

#include <vector>

#include <gtest/gtest.h>

#include "doc/document.h"
#include "editor/testing/fixture.h"

namespace quernel::editor::edit {
namespace {

using editor::testing::cells;
using editor::testing::DocBuilder;

// Blocks 1 to 64, block i at x = i.
doc::Document sixty_four_blocks() {
  DocBuilder builder;
  for (std::uint32_t i = 1; i <= 64; ++i) builder.block(i, 0, cells(static_cast<std::int32_t>(i), 0, 1, 1));
  return builder.build();
}

std::vector<std::uint32_t> visited(const doc::Document& document, std::vector<std::uint32_t> ids) {
  doc::IdSet<doc::BlockKind> set;
  for (const std::uint32_t id : ids) set.insert(doc::BlockId{id});
  std::vector<std::uint32_t> out;
  for_each_held(document.content().blocks, set, [&](doc::BlockId id, const doc::Block& block) {
    EXPECT_EQ(block.rect.top_left.x, static_cast<std::int32_t>(id.value));
    out.push_back(id.value);
  });
  return out;
}

TEST(ForEachHeld, LooksUpAFewIdsAndWalksMany) {
  const doc::Document document = sixty_four_blocks();
  // A few ids are looked up one by one, absent ones skipped.
  EXPECT_EQ(visited(document, {70, 3, 0, 40}), (std::vector<std::uint32_t>{3, 40}));
  // Most of the map is walked in one pass, with the same answer.
  std::vector<std::uint32_t> many;
  for (std::uint32_t i = 0; i <= 80; i += 2) many.push_back(i);
  std::vector<std::uint32_t> held;
  for (std::uint32_t i = 2; i <= 64; i += 2) held.push_back(i);
  EXPECT_EQ(visited(document, many), held);
  EXPECT_TRUE(visited(document, {}).empty());
  EXPECT_TRUE(visited(doc::Document(), {1, 2, 3}).empty());
}

}  // namespace
}  // namespace quernel::editor::edit
