/*
 * Exercises BlockPath as a stack together with its text form, and checks child_blocks' filtering
 * and ordering on a small hand-built document and an index that is then made stale.
 */
#include "editor/path.h"

#include <gtest/gtest.h>

namespace quernel::editor {
namespace {

TEST(BlockPath, PushPopAndTextForm) {
  BlockPath path;
  EXPECT_TRUE(path.is_root());
  EXPECT_EQ(path.last(), std::nullopt);
  // Popping at the root yields nothing and leaves the path at the root.
  EXPECT_EQ(path.pop(), std::nullopt);
  EXPECT_EQ(path.to_string(), "");
  path.push(doc::BlockId{1});
  path.push(doc::BlockId{3});
  EXPECT_EQ(std::vector<doc::BlockId>(path.ids().begin(), path.ids().end()),
            (std::vector<doc::BlockId>{doc::BlockId{1}, doc::BlockId{3}}));
  // After pushing 1 and then 3, pop returns 3. Pushing 7 then gives the path [1, 7], which reads
  // "b1:b7".
  EXPECT_EQ(path.pop(), doc::BlockId{3});
  EXPECT_EQ(path.last(), doc::BlockId{1});
  path.push(doc::BlockId{7});
  EXPECT_EQ(path.to_string(), "b1:b7");
}

TEST(ChildBlocks, AscendingAndOnlyWhatTheDocumentHolds) {
  doc::Content content;
  doc::Block top;
  // Blocks 9 and 2 have no parent and fall under the root, while 5 and 4 fall under 9. Each pair
  // is put out of order so that the asserts see the sort.
  content.put(doc::BlockId{9}, top);
  content.put(doc::BlockId{2}, top);
  doc::Block inner;
  inner.parent = doc::BlockId{9};
  content.put(doc::BlockId{5}, inner);
  content.put(doc::BlockId{4}, inner);
  const doc::Document document(std::move(content));
  doc::DocIndex index = doc::DocIndex::of(document);

  EXPECT_EQ(child_blocks(document, index, std::nullopt), (std::vector<doc::BlockId>{doc::BlockId{2}, doc::BlockId{9}}));
  EXPECT_EQ(child_blocks(document, index, doc::BlockId{9}), (std::vector<doc::BlockId>{doc::BlockId{4}, doc::BlockId{5}}));
  // A scope id the index does not know yields an empty list.
  EXPECT_TRUE(child_blocks(document, index, doc::BlockId{77}).empty());

  // An index still listing a block the document no longer holds.
  index.blocks[doc::BlockId{9}].children.insert(doc::BlockId{6});
  // Block 6 is now listed under 9 in the index but the document lacks it, so it is dropped and 4
  // and 5 remain.
  EXPECT_EQ(child_blocks(document, index, doc::BlockId{9}), (std::vector<doc::BlockId>{doc::BlockId{4}, doc::BlockId{5}}));
}

}  // namespace
}  // namespace quernel::editor
