/*
 * Tests the commit builder's sealing and relabelling. It also tests the op-codes a commit carries:
 * their narration as target and verb, comparison by value, debug text, and the sharing of asset
 * bytes when copied.
 */
#include "doc/commit.h"

#include <gtest/gtest.h>

namespace quernel::doc {
namespace {

TEST(CommitBuilder, SealsWhatWasPushedInOrderOrNothing) {
  // A builder with a label but nothing pushed seals to no commit at all.
  EXPECT_FALSE(CommitBuilder{"Move"}.seal().has_value());

  CommitBuilder builder{"Move"};
  const OpCodes a = op::update(BlockId{1}, BlockUpdate::Locked{true});
  const OpCodes b = op::remove(PinId{2});
  builder.push(a);
  builder.push(b);
  // The same op-code pushed twice stays twice: the builder neither merges nor drops duplicates.
  builder.push(a);
  const auto commit = std::move(builder).seal();
  ASSERT_TRUE(commit.has_value());
  EXPECT_EQ(commit->label, "Move");
  EXPECT_EQ(commit->ops, (std::vector<OpCodes>{a, b, a}));

  // relabelled takes an rvalue, so the commit is copied first to keep the original for the
  // comparison below.
  const Commit relabelled = Commit(*commit).relabelled("Nudge");
  EXPECT_EQ(relabelled.label, "Nudge");
  EXPECT_EQ(relabelled.ops, commit->ops);
}

TEST(OpCodes, NarrateAsTargetAndVerb) {
  const Asset asset = Asset::svg(SharedBytes::copy_of("<svg/>"));
  struct Case {
    OpCodes op;
    std::string narration;
  };
  const Case cases[] = {
      {op::create(BlockId{3}, Block{}), "block b3 create"},
      {op::update(PinId{4}, PinUpdate::Dir{PinDir::Output}), "pin p4 update"},
      {op::remove(RouteId{5}), "route r5 delete"},
      {op::remove(RouteLabelId{2}), "route-label x2 delete"},
      {op::create(TextId{6}, Text{}), "text t6 create"},
      {op::update(AreaId{7}, AreaUpdate::Role{Role::Accent1}), "area a7 update"},
      {op::remove(ImageId{8}), "image i8 delete"},
      {op::title_name("Power supply"), "document update"},
      {op::title_top(BlockId{0}), "document update"},
      {op::file_asset(asset.hash(), asset), "asset " + display_text(asset.hash()) + " create"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.op.narrate(), c.narration);
}

TEST(OpCodes, CompareByValueAndPrintTheirPayload) {
  EXPECT_EQ(op::update(BlockId{1}, BlockUpdate::Rect{{{1, 2}, {3, 4}}}),
            op::update(BlockId{1}, BlockUpdate::Rect{{{1, 2}, {3, 4}}}));
  EXPECT_NE(op::update(BlockId{1}, BlockUpdate::Rect{{{1, 2}, {3, 4}}}),
            op::update(BlockId{2}, BlockUpdate::Rect{{{1, 2}, {3, 4}}}));
  Pin flipped;
  flipped.flip_lr = true;
  EXPECT_NE(op::create(PinId{1}, Pin{}), op::create(PinId{1}, flipped));
  // A delete and a create on one id differ, so the comparison covers the action as well as the
  // target.
  EXPECT_NE(op::remove(PinId{1}), op::create(PinId{1}, Pin{}));

  EXPECT_EQ(debug_text(op::remove(RouteLabelId{2})), "RouteLabel(x2, Delete)");
  EXPECT_EQ(debug_text(op::update(BlockId{1}, BlockUpdate::Locked{true})), "Block(b1, Update(Locked(true)))");
  EXPECT_EQ(debug_text(op::create(RouteLabelId{1}, RouteLabel{RouteId{2}, FracVal{0}})),
            "RouteLabel(x1, Create(RouteLabel { owner: r2, pos: FracVal(0) }))");
  EXPECT_EQ(debug_text(op::title_name("x")), "Document(Name(\"x\"))");
  EXPECT_EQ(debug_text(op::title_top(BlockId{4})), "Document(Top(b4))");
  // Only the ends of the text are checked, leaving the hash's middle unspelled; the payload "ab"
  // prints as its byte values 97, 98.
  const std::string asset_text = debug_text(op::file_asset(AssetHash{}, Asset::png(SharedBytes::copy_of("ab"))));
  EXPECT_TRUE(asset_text.starts_with("Asset([0, 0, ")) << asset_text;
  EXPECT_TRUE(asset_text.ends_with("0], Png([97, 98]))")) << asset_text;
}

// A thousand-byte payload copied with its op-code: the copy must share the bytes rather than
// duplicate them.
TEST(OpCodes, CopyingAnAssetOpCodeSharesItsBytes) {
  const Asset asset = Asset::png(SharedBytes(std::vector<std::uint8_t>(1000, 7)));
  const OpCodes a = op::file_asset(asset.hash(), asset);
  const OpCodes b = a;
  EXPECT_TRUE(std::get<OpCodes::Asset>(a.op).asset.bytes.shares_with(std::get<OpCodes::Asset>(b.op).asset.bytes));
}

}  // namespace
}  // namespace quernel::doc
