#pragma once
// Finds the node of a lattice point. The nodes stand in point order, so the
// nodes of one column are neighbours: a sorted list of the columns and of
// where each one's nodes begin leads to the column, and a binary search
// within it to the point. It costs memory per column, not per node.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "router/point.h"

namespace quernel::router {

class NodeLookup {
 public:
  // Empties it, keeping its memory.
  void clear();
  // Columns are added in ascending x: the nodes of column x begin at `first`.
  void begin_column(std::int32_t x, std::uint32_t first);
  // Closes the last column after `total` nodes.
  void finish(std::uint32_t total);

  // The index of `p` among `points`, the nodes it was built over.
  std::optional<std::uint32_t> find(std::span<const Point> points, Point p) const;

  std::size_t column_count() const { return xs_.size(); }

 private:
  std::vector<std::int32_t> xs_;       // ascending
  std::vector<std::uint32_t> starts_;  // per column, then the total
};

}  // namespace quernel::router
