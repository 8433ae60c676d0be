#pragma once
// Routing problems for tests.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "router/builder.h"
#include "router/point.h"

namespace quernel::router::testing {

// A routing problem with the name a failing test prints.
struct NamedScene {
  std::string name;
  RouterNGBuilder builder;
};

// A reproducible scatter of blocks (some touching or overlapping), pin-like
// zero-cost seeds beside them and a few extra points, within a field of
// `size` cells.
RouterNGBuilder random_scene(std::uint32_t seed, int blocks, int size);

// A sample grid: n x n blocks of 8 x 8 cells at a pitch of 16, each with two
// zero-cost pin seeds two cells out on either side.
RouterNGBuilder grid_scene(int n);

// The cost of a path along lattice points as the search prices it, entered
// in `dir` (nullopt when two consecutive points are not joined by an edge).
std::optional<Cost> path_cost(const ClosedRouter& router, const std::vector<Point>& points, Direction dir);

// Direction changes along a polyline (zero-length steps skipped).
int bends(const std::vector<Point>& points);

// The lattice edges along a row or a column, in order, as (weight, lo, hi):
// the line's channel pieces cut at every node, with their present weights.
std::vector<ChannelSpan> row_edges(const RouterNG& router, std::int32_t y);
std::vector<ChannelSpan> column_edges(const RouterNG& router, std::int32_t x);

}  // namespace quernel::router::testing
