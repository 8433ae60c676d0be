/*
 * Checks the title block's grid cell by cell, in full and with date and path absent and a
 * provenance present.
 */
#include "editor/title_block.h"

#include <gtest/gtest.h>

namespace quernel::editor {
namespace {

// A body cell holding plain text.
Cell body(std::string_view caption, std::string text) { return {caption, CellText{std::move(text)}, Emphasis::Body}; }

TEST(TitleBlockGrid, HeadAndWideLinesInOrder) {
  const TitleBlock block{"Motor drive", "Ada", "2026-12-12", std::nullopt, 41};
  const std::vector<std::string> path{"top", "Thing 1", "Core"};
  const Grid g = block.grid(path);
  EXPECT_EQ(g.left, (std::vector<Cell>{{"Diagram:", CellText{"Motor drive"}, Emphasis::Title},
                                        body("Author:", "Ada")}));
  EXPECT_EQ(g.right, (std::vector<Cell>{body("Rev:", "41"), body("Date:", "2026-12-12")}));
  EXPECT_EQ(g.wide, (std::vector<Cell>{{"Path:", CellPath{path}, Emphasis::Body}}));
}

TEST(TitleBlockGrid, WithoutDateAtTheRootAndFromAnExport) {
  store::Provenance from;
  from.name = "motor-controller";
  from.rev = 23;
  // Empty name and author still give both left cells, so the head is two rows tall.
  const TitleBlock block{"", "", std::nullopt, from, 7};
  const Grid g = block.grid({});
  // The head is as tall as `left`: the right column holds only the revision.
  EXPECT_EQ(g.right, (std::vector<Cell>{body("Rev:", "7")}));
  EXPECT_EQ(g.left.size(), 2u);
  // The "From:" text is what the provenance's line() gives for name and revision 23.
  EXPECT_EQ(g.wide, (std::vector<Cell>{{"Path:", CellPath{{"Root"}}, Emphasis::Body},
                                        body("From:", "Rev 23 of motor-controller")}));
}

}  // namespace
}  // namespace quernel::editor
