#pragma once
// The obstacle rectangles of one scope, indexed by the rows and the columns
// they cover, so that a straight leg of a wire is tested only against the
// rectangles on its own line (or within one line of it, for hugging).

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "editor/widget/boxes/rect_tiles.h"
#include "router/axis_index.h"
#include "router/block.h"
#include "router/point.h"

namespace quernel::editor::widget {

// A rectangle is filed under every row y0..y1 and every column x0..x1 it
// covers, no fringe; one with y0 > y1 (or x0 > x1) lies in no row (column).
// The rows and columns are kept as intervals, so a tall or wide rectangle
// costs no more than a small one; the answers are those of a per-cell map.
// Once many cells and legs have been asked about, the rectangles are also
// filed by tiles, which hand a short leg only those near it.
class Obstacles {
 public:
  explicit Obstacles(std::vector<router::Block> rects);
  // The rectangles of `base`, but those at the indices listed (each once),
  // which stand where the list puts them. The base's indexes serve, so that
  // the solves over one document share them.
  Obstacles(std::shared_ptr<const Obstacles> base, std::vector<std::pair<std::uint32_t, router::Block>> moved);

  const std::vector<router::Block>& rects() const { return rects_; }

  // The indices of the rectangles filed under a row (a column), ascending.
  std::vector<std::uint32_t> in_row(std::int32_t y) const;
  std::vector<std::uint32_t> in_col(std::int32_t x) const;

  // Whether a rectangle filed under the cell's row covers the cell, borders
  // included.
  bool covers(router::Point p) const;

  // For a horizontal or vertical leg: whether a rectangle of its own row
  // (column) stands across it, closed across the leg and open along it, so
  // that touching a rectangle with one end only does not block. Any other
  // leg is not blocked.
  bool blocks(router::Point a, router::Point b) const;

  // For a horizontal or vertical leg: whether it runs within one cell of a
  // rectangle's edge line while overlapping the rectangle strictly along it
  // (`Block::hugs_wire` with tolerance 1, asked of the rectangles filed
  // within one row or column of the leg). Any other leg hugs nothing.
  bool hugs(router::Point a, router::Point b) const;
  // `!blocks(a, b) && !hugs(a, b)`, the tiles walked once for both: what a
  // leg laid straight asks of each leg of every kept wire.
  bool clear_of(router::Point a, router::Point b) const;

 private:
  std::vector<router::Block> rects_;
  router::IntervalIndex rows_;  // y0..y1 of each rectangle
  router::IntervalIndex cols_;  // x0..x1 of each rectangle
  // Over a base: its rectangles, and those moved from it (sorted by index).
  std::shared_ptr<const Obstacles> base_;
  std::vector<std::pair<std::uint32_t, router::Block>> moved_;
  bool moved_away(std::uint32_t k) const;
  // The indices of `in` but the moved ones, and of the moved rectangles
  // `holds` takes, ascending.
  template <class Holds>
  std::vector<std::uint32_t> with_moved(std::vector<std::uint32_t> in, Holds&& holds) const;
  // The three tests on the rectangles themselves, those `skip` names left
  // out.
  template <class Skip>
  bool covers_but(router::Point p, Skip&& skip) const;
  template <class Skip>
  bool blocks_but(router::Point a, router::Point b, Skip&& skip) const;
  template <class Skip>
  bool hugs_but(router::Point a, router::Point b, Skip&& skip) const;

  // The tiles, once the questions asked would have walked about an eighth
  // of the rectangles each; none while they are not worth making or cannot
  // be made. Made on a const object: each solve holds its own obstacles.
  const RectTiles* tiles() const;
  mutable std::size_t asked_ = 0;
  mutable bool tiles_tried_ = false;
  mutable std::optional<RectTiles> tiles_;
};

}  // namespace quernel::editor::widget
