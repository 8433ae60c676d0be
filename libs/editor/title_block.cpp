/*
 * Fills the title block's grid: revision and optional date on the right, the scope path and
 * optional provenance across the width, then the diagram name as title and the author on the left.
 */
#include "editor/title_block.h"

namespace quernel::editor {

Grid TitleBlock::grid(std::span<const std::string> path) const {
  Grid g;
  g.right.push_back({"Rev:", CellText{std::to_string(rev)}, Emphasis::Body});
  if (date) g.right.push_back({"Date:", CellText{*date}, Emphasis::Body});

  CellPath segments{std::vector<std::string>(path.begin(), path.end())};
  // An empty path, the root scope, reads as the one segment "Root".
  if (segments.segments.empty()) segments.segments.emplace_back("Root");
  g.wide.push_back({"Path:", std::move(segments), Emphasis::Body});
  if (provenance) g.wide.push_back({"From:", CellText{provenance->line()}, Emphasis::Body});

  g.left.push_back({"Diagram:", CellText{name}, Emphasis::Title});
  g.left.push_back({"Author:", CellText{author}, Emphasis::Body});
  return g;
}

}  // namespace quernel::editor
