/*
 * Checks that the fixture op-codes, sealed into commits and applied in turn starting from an empty
 * document, yield a block that differs from the default only in its title and rect.
 */
#include "store/fixture.h"

#include <gtest/gtest.h>

#include "doc/document.h"

namespace quernel::store::fixture {
namespace {

TEST(Fixture, BlockCreateThenRenameTouchOnlyTheTitle) {
  doc::CommitBuilder create{"create"};
  create.push(block_create(1, "Thing"));
  // Sealing consumes the builder, and the sealed commit is dereferenced before it is applied.
  const auto created = doc::Document().try_apply(*std::move(create).seal());
  ASSERT_TRUE(created);
  doc::Block expected;
  expected.title.name = "Thing";
  expected.rect = doc::GridRect{{0, 0}, {4, 4}};
  ASSERT_NE(created->block(doc::BlockId{1}), nullptr);
  EXPECT_EQ(*created->block(doc::BlockId{1}), expected);

  doc::CommitBuilder rename{"rename"};
  rename.push(block_rename(1, "Other"));
  // The rename is applied to the created document, since the update needs block 1 to exist
  // already.
  const auto renamed = created->try_apply(*std::move(rename).seal());
  ASSERT_TRUE(renamed);
  expected.title.name = "Other";
  EXPECT_EQ(*renamed->block(doc::BlockId{1}), expected);
}

}  // namespace
}  // namespace quernel::store::fixture
