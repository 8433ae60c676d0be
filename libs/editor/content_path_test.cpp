/*
 * Checks content path names against a small document: a chain of titled blocks read from the root
 * down, titles padded with white space, blank and empty titles, an id the document lacks, and
 * empty id lists.
 */
#include "editor/content_path.h"

#include <gtest/gtest.h>

namespace quernel::editor {
namespace {

// A block with the given title under `parent`, the root by default; the test sets nothing else on
// it.
doc::Block titled(std::string title, doc::BlockId parent = doc::ROOT) {
  doc::Block b;
  b.parent = parent;
  b.title.name = std::move(title);
  return b;
}

TEST(ContentPath, NamesFromTheRootDown) {
  doc::Content content;
  content.put(doc::BlockId{1}, titled("top"));
  content.put(doc::BlockId{2}, titled("  Thing 1 ", doc::BlockId{1}));
  content.put(doc::BlockId{3}, titled("Core", doc::BlockId{2}));
  // Block 4's title is all white space and block 5's is empty, so both must read as their id.
  content.put(doc::BlockId{4}, titled(" \t ", doc::BlockId{3}));
  content.put(doc::BlockId{5}, titled("", doc::BlockId{3}));
  const doc::Document document(std::move(content));

  const std::vector<doc::BlockId> path{doc::BlockId{1}, doc::BlockId{2}, doc::BlockId{3}};
  EXPECT_EQ(content_path::to_string(document, path), "top/Thing 1/Core");
  EXPECT_EQ(content_path::names(document, path), (std::vector<std::string>{"top", "Thing 1", "Core"}));
  // Blank titles and blocks the document no longer holds read as their id.
  EXPECT_EQ(content_path::name_of(document, doc::BlockId{4}), "b4");
  EXPECT_EQ(content_path::name_of(document, doc::BlockId{5}), "b5");
  EXPECT_EQ(content_path::name_of(document, doc::BlockId{9}), "b9");
  const std::vector<doc::BlockId> blank{doc::BlockId{1}, doc::BlockId{5}};
  EXPECT_EQ(content_path::to_string(document, blank), "top/b5");
  EXPECT_EQ(content_path::to_string(document, {}), "");
  EXPECT_TRUE(content_path::names(document, {}).empty());
}

}  // namespace
}  // namespace quernel::editor
