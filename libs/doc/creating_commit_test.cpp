/*
 * Tests creating_commit. An empty document yields no commit, each title-block field set alone
 * yields one op-code, and op-codes come as assets, then kinds, then title block. Folding the
 * commit onto the empty document rebuilds an equal document that shares its records, while a
 * dangling reference makes the fold fail.
 */
#include "doc/creating_commit.h"

#include <variant>

#include <gtest/gtest.h>

namespace quernel::doc {
namespace {

Document document_of(Content content) { return Document(std::move(content)); }

// A small document whose references all hold, with one asset of each format.
Content valid_content() {
  Content content;
  const Asset svg = Asset::svg(SharedBytes::copy_of(std::string_view("<svg/>")));
  const Asset png = Asset::png(SharedBytes(std::vector<std::uint8_t>{137, 80, 78, 71}));
  content.assets.set(svg.hash(), svg);
  content.assets.set(png.hash(), png);
  Block outer;
  outer.rect = GridRect{{0, 0}, {20, 20}};
  outer.icon.asset = png.hash();
  content.put(BlockId{1}, outer);
  Block inner;
  inner.parent = BlockId{1};
  content.put(BlockId{2}, inner);
  Pin a;
  a.owner = BlockId{2};
  content.put(PinId{1}, a);
  Pin b;
  b.owner = BlockId{1};
  b.slot = PinSlot{PinSide::East, 1};
  content.put(PinId{2}, b);
  content.put(RouteId{4}, Route{BlockId{1}, "w", Role::Accent2, {{{3, 3}, true}}, PinId{1}, PinId{2}});
  content.put(RouteLabelId{1}, RouteLabel{RouteId{4}, FracVal{100}});
  content.put(TextId{3}, Text{BlockId{0}, "note", GridPoint{1, 1}, Role::Accent1, std::nullopt});
  content.put(AreaId{1}, Area{BlockId{1}, GridRect{{2, 2}, {3, 3}}, Role::Accent0, Label{}});
  content.put(ImageId{1}, Image{BlockId{2}, svg.hash(), ScreenRect{}});
  // Setting both title-block fields gives the commit its two trailing Document op-codes.
  content.title_block = TitleBlock{"Sample", BlockId{1}};
  return content;
}

TEST(CreatingCommit, EmptyDocumentYieldsNone) {
  // With no assets, records or title-block fields set, nothing is pushed and seal yields none.
  EXPECT_EQ(creating_commit(Document(), "Load"), std::nullopt);
}

TEST(CreatingCommit, TitleBlockAloneYieldsOneOpEach) {
  Content named;
  named.title_block.name = "Untitled";
  const auto name_commit = creating_commit(document_of(named), "Load");
  ASSERT_TRUE(name_commit);
  EXPECT_EQ(name_commit->label, "Load");
  // A name alone yields exactly one op-code, because a zero top is skipped.
  EXPECT_EQ(name_commit->ops, std::vector<OpCodes>{op::title_name("Untitled")});
  Content topped;
  // Block 5 isn't in the document, yet the op-code is still made, since creating_commit checks
  // nothing.
  topped.title_block.top = BlockId{5};
  const auto top_commit = creating_commit(document_of(topped), "Load");
  ASSERT_TRUE(top_commit);
  EXPECT_EQ(top_commit->ops, std::vector<OpCodes>{op::title_top(BlockId{5})});
}

TEST(CreatingCommit, AssetsThenKindsInOrderThenTitleBlock) {
  const Document document = document_of(valid_content());
  const auto commit = creating_commit(document, "Load");
  ASSERT_TRUE(commit);
  std::vector<std::size_t> alternatives;
  // Each op-code's variant index stands for its alternative, so the whole order fits in one
  // vector.
  for (const OpCodes& op : commit->ops) alternatives.push_back(op.op.index());
  // Asset, Asset, Block, Block, Pin, Pin, Route, RouteLabel, Text, Area, Image, Document, Document.
  EXPECT_EQ(alternatives, (std::vector<std::size_t>{8, 8, 1, 1, 2, 2, 3, 4, 5, 6, 7, 0, 0}));
  const auto& first = std::get<OpCodes::Asset>(commit->ops[0].op);
  const auto& second = std::get<OpCodes::Asset>(commit->ops[1].op);
  // The assets come in ascending hash order, as the asset map iterates.
  EXPECT_LT(first.hash, second.hash);
  // The payload bytes are shared with the document, not copied.
  EXPECT_TRUE(first.asset.bytes.shares_with(document.asset(first.hash)->bytes));
}

TEST(CreatingCommit, FoldsOntoTheEmptyDocumentIntoAnEqualDocument) {
  Content content = valid_content();
  content.version = FormatVersion{2};  // not carried: the fold gives version 3
  const Document source = document_of(content);
  const auto commit = creating_commit(source, "Load");
  ASSERT_TRUE(commit);
  const auto folded = Document().try_apply(*commit);
  ASSERT_TRUE(folded) << display_text(folded.error());
  // One commit applied to the empty document moves the revision to 1.
  EXPECT_EQ(folded->rev(), Rev{1});
  EXPECT_EQ(folded->content().version, NEWEST_FORMAT_VERSION);
  // The result equals the source content at the newest version, because the fold sets the version
  // rather than the commit.
  EXPECT_EQ(*folded, document_of(valid_content()));
  // The records travel shared, from the source through the commit into the
  // folded document, without a copy.
  EXPECT_EQ(folded->block(BlockId{1}), source.block(BlockId{1}));
  EXPECT_EQ(folded->pin(PinId{2}), source.pin(PinId{2}));
  // A patch in a later commit copies the shared record and leaves the source as it was.
  const auto renamed = folded->try_apply(Commit{"Rename", {op::update(PinId{2}, PinUpdate::Name{"renamed"})}});
  ASSERT_TRUE(renamed);
  EXPECT_EQ(renamed->pin(PinId{2})->name, "renamed");
  // The source's pin keeps its name, so the patch copied the shared record instead of writing it.
  EXPECT_NE(source.pin(PinId{2})->name, "renamed");
}

TEST(CreatingCommit, DanglingReferencesMakeACommitThatDoesNotFold) {
  Content content;
  Pin orphan;
  // Block 9 is never created, so the fold refuses the pin's owner with the message below.
  orphan.owner = BlockId{9};
  content.put(PinId{1}, orphan);
  const auto commit = creating_commit(document_of(content), "Load");
  ASSERT_TRUE(commit);
  const auto folded = Document().try_apply(*commit);
  ASSERT_FALSE(folded);
  EXPECT_EQ(display_text(folded.error()), "Pin p1 owner b9 is not a block in the document");
}

}  // namespace
}  // namespace quernel::doc
