/*
 * Runs wrap_top through a test session. Checks the narrated op-codes, the new root's fields, where
 * the old top ends up with its resized rect, and the cases that push nothing.
 */
#include "editor/edit/wrap_top.h"

#include <gtest/gtest.h>

#include "doc/doc_index.h"
#include "doc/op_codes.h"
#include "editor/testing/assertions.h"
#include "editor/testing/fixture.h"

namespace quernel::editor::edit {
namespace {

using editor::testing::cells;
using editor::testing::DocBuilder;
using editor::testing::folded;
using editor::testing::narrate;
using editor::testing::Session;

constexpr doc::PinSide W = doc::PinSide::West;
constexpr doc::PinSide E = doc::PinSide::East;

// An edit closure for Session::apply and Session::push that wraps under the given id.
auto wrap_with(std::uint32_t id) {
  return [id](doc::DocView view, doc::CommitBuilder& b) { wrap_top(view, doc::BlockId{id}, b); };
}

TEST(WrapTop, DemotesTheOldTopUnderANewRoot) {
  Session session(DocBuilder().block(1, 0, {}).pin(1, 1, {W, 0}).pin(2, 1, {E, 0}).top(1).build());
  const auto first = session.apply(wrap_with(10));
  ASSERT_TRUE(folded(first));
  EXPECT_EQ(narrate(*first),
            (std::vector<std::string>{"block b10 create", "block b1 update", "block b1 update", "document update"}));
  const doc::Block& root = *session.document().block(doc::BlockId{10});
  EXPECT_EQ(root.title, (doc::Label{"top_1", doc::LabelSide::Bottom, {}, false}));
  EXPECT_EQ(root.type_label, (doc::Label{"", doc::LabelSide::Top, {}, false}));
  EXPECT_EQ(root.parent, doc::ROOT);
  EXPECT_EQ(root.rect, cells(0, 0, 8, 16));
  // A top without a size of its own becomes a visible child, not a sliver.
  EXPECT_EQ(session.document().block(doc::BlockId{1})->parent, doc::BlockId{10});
  // Block 1 was built with an empty rect. Width 0 becomes 8 and height 0 becomes 16, and its pins
  // at slot 0 need no more, so it ends 8 by 16.
  EXPECT_EQ(session.document().block(doc::BlockId{1})->rect, cells(0, 0, 8, 16));
  EXPECT_EQ(session.document().content().title_block.top, doc::BlockId{10});
  EXPECT_EQ(session.view().index.scope(doc::ROOT)->children.ids(), (std::vector<doc::BlockId>{doc::BlockId{10}}));

  // The first wrap's root needs no geometry write: exactly three op-codes.
  const auto second = session.apply(wrap_with(11));
  ASSERT_TRUE(folded(second));
  // b10 is already 8 by 16 with no pins, so it gets only its Parent update and no Rect.
  EXPECT_EQ(narrate(*second), (std::vector<std::string>{"block b11 create", "block b10 update", "document update"}));
  EXPECT_EQ(session.document().block(doc::BlockId{11})->title.name, "top_2");
  EXPECT_EQ(session.document().block(doc::BlockId{10})->parent, doc::BlockId{11});
  EXPECT_EQ(session.document().content().title_block.top, doc::BlockId{11});
}

TEST(WrapTop, SizesTheDemotedBlockForItsLowestPin) {
  struct Case {
    const char* what;
    doc::GridRect rect;
    std::uint32_t lowest_slot;
    doc::GridRect demoted;
  };
  // Traces: 8 by 4 with slot 3 needs 13 cells, which settles as 13, and 17 settles down to 16. 0
  // by 7 keeps height 7, but the zero width forces a write at 8.
  for (const Case& c : {
           Case{"grows to offer slot 3", cells(0, 0, 8, 4), 3, cells(0, 0, 8, 13)},
           Case{"keeps its own width and place", cells(5, 6, 12, 16), 1, cells(5, 6, 12, 16)},
           Case{"off the ladder settles to the nearest rung", cells(0, 0, 8, 17), 0, cells(0, 0, 8, 16)},
           Case{"zero width becomes 8", cells(2, 3, 0, 7), 0, cells(2, 3, 8, 7)},
       }) {
    Session session(DocBuilder().block(1, 0, c.rect).pin(1, 1, {E, c.lowest_slot}).pin(2, 1, {W, 0}).top(1).build());
    ASSERT_TRUE(folded(session.apply(wrap_with(10)))) << c.what;
    EXPECT_EQ(session.document().block(doc::BlockId{1})->rect, c.demoted) << c.what;
  }
}

TEST(WrapTop, WithoutATopOnlyAddsTheNewRoot) {
  for (const std::uint32_t top : {0u, 42u}) {  // none, or a top that names nothing
    Session session(DocBuilder().block(1, 0, cells(0, 0, 8, 4)).block(2, 1, cells(1, 1, 2, 4)).top(top).build());
    const auto ops = session.apply(wrap_with(10));
    ASSERT_TRUE(folded(ops));
    // With no old top there is no Parent or Rect update, only the create and the title.
    EXPECT_EQ(narrate(*ops), (std::vector<std::string>{"block b10 create", "document update"}));
    EXPECT_EQ(session.document().block(doc::BlockId{1})->parent, doc::ROOT);
    EXPECT_EQ(session.document().block(doc::BlockId{1})->rect, cells(0, 0, 8, 4));
    EXPECT_EQ(session.document().content().title_block.top, doc::BlockId{10});
  }
}

TEST(WrapTop, PushesNothingForAnUnusableIdOrAnOversizedDemotion) {
  Session session(DocBuilder().block(1, 0, cells(0, 0, 8, 4)).pin(1, 1, {W, 349524}).top(1).build());
  // Ids 1 and 0 fail the first check; the pin slot drives the extent check below.
  EXPECT_TRUE(session.push(wrap_with(1)).empty());  // id in use
  EXPECT_TRUE(session.push(wrap_with(0)).empty());  // 0 names the root
  // Slot 349524 needs 1048576 cells, the most the extent admits.
  EXPECT_EQ(session.push(wrap_with(10)).size(), 4u);
  Session beyond(DocBuilder().block(1, 0, cells(0, 0, 8, 4)).pin(1, 1, {W, 349525}).top(1).build());
  // One slot further the needed height leaves the extent, so nothing at all is pushed, not even
  // the create.
  EXPECT_TRUE(beyond.push(wrap_with(10)).empty());
}

}  // namespace
}  // namespace quernel::editor::edit
