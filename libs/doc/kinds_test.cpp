/*
 * Checks that the canonical kind order is the one every per-kind table follows: for_each_kind's
 * letters, the allocator's counters and invalid_id's errors all line up by kind.
 */
#include "doc/kinds.h"

#include <string>

#include <gtest/gtest.h>

#include "doc/allocator.h"
#include "doc/fold_error.h"

namespace quernel::doc {
namespace {

static_assert(KIND_COUNT == 7);
static_assert(kind_index<BlockKind> == 0 && kind_index<RouteLabelKind> == 3 && kind_index<ImageKind> == 6);

TEST(Kinds, EveryPerKindTableFollowsTheOneList) {
  std::string letters;
  for_each_kind([&]<class K>() { letters += K::letter; });
  EXPECT_EQ(letters, "bprxtai");

  Allocator ids;
  ids.raise(RouteLabelId{4});
  ids.raise(ImageId{9});
  EXPECT_EQ(ids.route_labels, 4u);
  EXPECT_EQ(ids.images, 9u);
  // A kind that was never raised has mark 0.
  EXPECT_EQ(ids.mark<PinKind>(), 0u);

  EXPECT_EQ(invalid_id(TextId{2}), FoldError{FoldError::InvalidTextId{TextId{2}}});
  EXPECT_EQ(invalid_id(ImageId{5}), FoldError{FoldError::InvalidImageId{ImageId{5}}});
}

}  // namespace
}  // namespace quernel::doc
