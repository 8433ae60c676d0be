/*
 * Builds routing problems for tests and measures paths against the lattice a router builds.
 * `random_scene` and `grid_scene` fill a `RouterNGBuilder` with blocks, zero-cost seeds beside
 * them and, for the random scene, a few extra points. `path_cost` prices a point list step by step
 * through the lattice's `successors`, carrying along the direction each step arrives in. `bends`
 * counts axis changes on a polyline. `row_edges` and `column_edges` list one lattice line's edges.
 */
#include "router/testing/scenes.h"

#include <random>

#include "router/search_step.h"

namespace quernel::router::testing {

RouterNGBuilder random_scene(std::uint32_t seed, int blocks, int size) {
  std::mt19937 rng(seed);
  // Bounds are inclusive, so widths and heights run 0..8 and a block may be zero wide or high.
  const auto uniform = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  RouterNGBuilder b;
  for (int i = 0; i < blocks; ++i) {
    const int x = uniform(0, size);
    const int y = uniform(0, size);
    const int w = uniform(0, 8);
    const int h = uniform(0, 8);
    b.add_block(x, y, x + w, y + h);
    // Pin seeds two cells out on either side, on a row of the block.
    const int row = y + uniform(0, h);
    b.seeds.push_back({x - 2, row, Cost{0}, false});
    b.seeds.push_back({x + w + 2, row, Cost{0}, false});
  }
  // Gives blocks / 2 + 1 points, so 4 blocks give 3 and zero blocks still give one; they may fall
  // up to 5 cells outside the field.
  for (int i = 0; i < blocks / 2 + 1; ++i) b.points.push_back(point(uniform(-5, size + 5), uniform(-5, size + 5)));
  return b;
}

RouterNGBuilder grid_scene(int n) {
  RouterNGBuilder b;
  for (int r = 0; r < n; ++r) {
    for (int c = 0; c < n; ++c) {
      // At pitch 16 with 8-cell blocks, column 1's block spans 16..24 with seeds at 14 and 26,
      // while column 0's right seed sits at 10.
      const int x = 16 * c;
      const int y = 16 * r;
      b.add_block(x, y, x + 8, y + 8);
      // Both rows lie inside the block's height, giving four seeds per block.
      for (const int row : {y + 2, y + 5}) {
        b.seeds.push_back({x - 2, row, Cost{0}, false});
        b.seeds.push_back({x + 10, row, Cost{0}, false});
      }
    }
  }
  return b;
}

std::optional<Cost> path_cost(const ClosedRouter& router, const std::vector<Point>& points, Direction dir) {
  const RouterNG& lattice = router.lattice();
  Cost total{0};
  for (std::size_t i = 1; i < points.size(); ++i) {
    const std::optional<std::uint32_t> from = lattice.node_of(points[i - 1]);
    const std::optional<std::uint32_t> to = lattice.node_of(points[i]);
    // A point that is not a lattice node ends the pricing with no cost.
    if (!from || !to) return std::nullopt;
    bool found = false;
    for (const Successor& s : successors(lattice.graph, *from, dir)) {
      if (s.state.node == *to) {
        total = saturating_add(total, s.cost);
        // The next step's successors start from the direction this one arrived in, so turns are
        // priced as the search prices them.
        dir = s.state.dir;
        found = true;
      }
    }
    if (!found) return std::nullopt;
  }
  return total;
}

int bends(const std::vector<Point>& points) {
  int count = 0;
  int last = -1;  // 0 horizontal, 1 vertical
  for (std::size_t i = 1; i < points.size(); ++i) {
    // A repeated point neither counts as a step nor resets the axis.
    if (points[i] == points[i - 1]) continue;
    // Any step that does not keep y counts as vertical.
    const int axis = points[i].y == points[i - 1].y ? 0 : 1;
    // The first real step only sets the axis: (0,0) to (5,0) to (5,3) to (8,3) gives 2.
    if (last >= 0 && axis != last) ++count;
    last = axis;
  }
  return count;
}

namespace {

// The edges from every node on the line towards `d` (Right along a row,
// Down along a column); the nodes of a row stand in x order across the
// columns, those of a column together.
std::vector<ChannelSpan> edges_along(const RouterNG& router, Direction d, std::int32_t line) {
  const LatticeGraph& g = router.graph;
  const auto across = [d](Point p) { return d == Direction::Right ? p.y.value : p.x.value; };
  const auto along = [d](Point p) { return d == Direction::Right ? p.x.value : p.y.value; };
  std::vector<ChannelSpan> out;
  for (std::uint32_t n = 0; n < g.node_count(); ++n) {
    const std::uint32_t m = g.neighbour(n, d);
    // Skips nodes off the line and nodes without an edge towards `d`.
    if (across(g.points[n]) != line || m == NO_NODE) continue;
    out.push_back({g.weight(n, d), along(g.points[n]), along(g.points[m])});
  }
  return out;
}

}  // namespace

std::vector<ChannelSpan> row_edges(const RouterNG& router, std::int32_t y) { return edges_along(router, Direction::Right, y); }

std::vector<ChannelSpan> column_edges(const RouterNG& router, std::int32_t x) {
  return edges_along(router, Direction::Down, x);
}

}  // namespace quernel::router::testing
