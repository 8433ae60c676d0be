#include "editor/widget/wires/materialize_obstacles.h"

#include <cstdint>
#include <cstdlib>
#include <limits>
#include <map>
#include <memory>
#include <random>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "router/axis_index.h"
#include "router/blocks_on_lines.h"
#include "router/testing/printing.h"

namespace quernel::editor::widget {
namespace {

using router::Block;
using router::Point;
using router::point;
using Index = std::vector<std::uint32_t>;

// The rows and columns filed cell by cell, exactly as a per-cell map does,
// with the three tests read from those maps.
struct PerCell {
  std::vector<Block> rects;
  std::map<std::int64_t, Index> rows;
  std::map<std::int64_t, Index> cols;

  explicit PerCell(std::vector<Block> r) : rects(std::move(r)) {
    for (std::uint32_t k = 0; k < rects.size(); ++k) {
      for (std::int64_t y = rects[k].y0; y <= rects[k].y1; ++y) rows[y].push_back(k);
      for (std::int64_t x = rects[k].x0; x <= rects[k].x1; ++x) cols[x].push_back(k);
    }
  }

  static Index at(const std::map<std::int64_t, Index>& m, std::int64_t key) {
    const auto it = m.find(key);
    return it == m.end() ? Index{} : it->second;
  }

  bool covers(Point p) const {
    for (std::uint32_t k : at(rows, p.y.value))
      if (rects[k].y0 <= p.y.value && p.y.value <= rects[k].y1 && rects[k].x0 <= p.x.value && p.x.value <= rects[k].x1)
        return true;
    return false;
  }

  bool blocks(Point a, Point b) const {
    const std::int32_t xa = a.x.value, ya = a.y.value, xb = b.x.value, yb = b.y.value;
    if (ya == yb && xa != xb) {
      for (std::uint32_t k : at(rows, ya)) {
        const Block& r = rects[k];
        if (r.y0 <= ya && ya <= r.y1 && std::min(xa, xb) < r.x1 && r.x0 < std::max(xa, xb)) return true;
      }
    } else if (xa == xb && ya != yb) {
      for (std::uint32_t k : at(cols, xa)) {
        const Block& r = rects[k];
        if (r.x0 <= xa && xa <= r.x1 && std::min(ya, yb) < r.y1 && r.y0 < std::max(ya, yb)) return true;
      }
    }
    return false;
  }

  bool hugs(Point a, Point b) const {
    const std::int64_t xa = a.x.value, ya = a.y.value, xb = b.x.value, yb = b.y.value;
    if (xa == xb && ya != yb) {
      for (std::int64_t key = xa - 1; key <= xa + 1; ++key) {
        for (std::uint32_t k : at(cols, key)) {
          const Block& r = rects[k];
          if ((std::llabs(xa - r.x0) < 2 || std::llabs(xa - r.x1) < 2) && std::min(ya, yb) < r.y1 &&
              r.y0 < std::max(ya, yb))
            return true;
        }
      }
    } else if (ya == yb && xa != xb) {
      for (std::int64_t key = ya - 1; key <= ya + 1; ++key) {
        for (std::uint32_t k : at(rows, key)) {
          const Block& r = rects[k];
          if ((std::llabs(ya - r.y0) < 2 || std::llabs(ya - r.y1) < 2) && std::min(xa, xb) < r.x1 &&
              r.x0 < std::max(xa, xb))
            return true;
        }
      }
    }
    return false;
  }
};

// Rectangles of every shape in a small field, some inverted (x0 > x1 or
// y0 > y1, as obstacle rectangles written unsorted can be), a few reaching
// far over it, plus, with `ends`, a few at the ends of the 32-bit range
// (which leave the obstacles no table of tiles).
std::vector<Block> scatter(std::uint32_t seed, bool ends) {
  std::mt19937 rng(seed);
  const auto in = [&](int lo, int hi) { return lo + static_cast<int>(rng() % static_cast<unsigned>(hi - lo + 1)); };
  std::vector<Block> rects;
  for (int i = 0; i < 40; ++i) {
    const int x = in(-20, 20), y = in(-20, 20);
    Block b{x, y, x + in(0, 12), y + in(0, 8)};
    if (i % 9 == 0) std::swap(b.x0, b.x1);
    if (i % 11 == 0) std::swap(b.y0, b.y1);
    rects.push_back(b);
  }
  rects.push_back(Block{-300, in(-20, 20), 300, in(-20, 20) + 40});
  rects.push_back(Block{in(-20, 20), 300, in(-20, 20) + 3, -300});
  if (!ends) return rects;
  constexpr std::int32_t lo = std::numeric_limits<std::int32_t>::min();
  constexpr std::int32_t hi = std::numeric_limits<std::int32_t>::max();
  rects.push_back(Block{lo, lo, lo + 3, lo + 2});
  rects.push_back(Block{hi - 4, hi - 1, hi, hi});
  return rects;
}

// Both before and after the obstacles file their rectangles by tiles (the
// first questions go to the intervals alone), and with no tiles at all;
// and over a base whose rectangles some move away from, as a drag's frames
// take them (odd seeds).
TEST(Obstacles, AnswersAsThePerCellRowsAndColumnsDo) {
  constexpr std::int32_t lo = std::numeric_limits<std::int32_t>::min();
  constexpr std::int32_t hi = std::numeric_limits<std::int32_t>::max();
  for (std::uint32_t seed = 1; seed <= 40; ++seed) {
    std::vector<Block> rects = scatter(seed, seed % 2 == 0);
    const std::vector<Block> before = rects;
    std::vector<std::pair<std::uint32_t, Block>> moved;
    for (std::uint32_t k = seed % 5; k < rects.size(); k += 7) {
      Block& r = rects[k];
      const auto far = [](std::int32_t v) { return std::llabs(std::int64_t{v}) > 1'000'000; };
      if (far(r.x0) || far(r.x1) || far(r.y0) || far(r.y1)) continue;
      r = Block{r.x0 + 3, r.y0 - 2, r.x1 + 3, r.y1 - 2};
      moved.emplace_back(k, r);
    }
    const PerCell reference(rects);
    const Obstacles obstacles = seed % 2 == 1
                                    ? Obstacles(std::make_shared<const Obstacles>(before), std::move(moved))
                                    : Obstacles(rects);
    ASSERT_EQ(obstacles.rects(), rects);

    std::vector<std::int32_t> lines;
    for (std::int32_t v = -30; v <= 40; ++v) lines.push_back(v);
    for (std::int32_t d = 0; d <= 6; ++d) {
      lines.push_back(lo + d);
      lines.push_back(hi - d);
    }
    for (const std::int32_t v : lines) {
      ASSERT_EQ(obstacles.in_row(v), PerCell::at(reference.rows, v)) << "seed " << seed << " row " << v;
      ASSERT_EQ(obstacles.in_col(v), PerCell::at(reference.cols, v)) << "seed " << seed << " col " << v;
    }

    // With every rectangle's corners in order, a straight leg is blocked as
    // the router's blocks on lines find it (a frame's keep test asks
    // either).
    std::vector<Block> in_order;
    for (const Block& r : rects) in_order.push_back(Block::from_corners(r.x0, r.y0, r.x1, r.y1));
    const Obstacles ordered(in_order);
    const router::BlockAxisIndex by_lines = router::BlockAxisIndex::build(in_order);

    std::mt19937 rng(seed * 7919);
    const auto pick = [&] { return lines[rng() % lines.size()]; };
    for (int i = 0; i < 4000; ++i) {
      const Point a = point(pick(), pick());
      // Horizontal, vertical, slanted and zero-length legs alike.
      const Point b = i % 4 == 0 ? point(pick(), a.y.value)
                      : i % 4 == 1 ? point(a.x.value, pick())
                      : i % 4 == 2 ? point(pick(), pick())
                                   : a;
      ASSERT_EQ(obstacles.blocks(a, b), reference.blocks(a, b)) << "seed " << seed << " leg " << i;
      ASSERT_EQ(obstacles.hugs(a, b), reference.hugs(a, b)) << "seed " << seed << " leg " << i;
      ASSERT_EQ(obstacles.clear_of(a, b), !reference.blocks(a, b) && !reference.hugs(a, b))
          << "seed " << seed << " leg " << i;
      ASSERT_EQ(obstacles.covers(a), reference.covers(a)) << "seed " << seed << " cell " << i;
      if ((a.x == b.x) != (a.y == b.y)) {
        ASSERT_EQ(ordered.blocks(a, b),
                  router::wire_blocked(in_order, by_lines, a.x.value, a.y.value, b.x.value, b.y.value))
            << "seed " << seed << " leg " << i;
      }
    }
  }
}

TEST(Obstacles, BlockingIsClosedAcrossTheLegAndOpenAlongIt) {
  const Obstacles obstacles({Block{4, -2, 6, 2}});
  const struct {
    Point a, b;
    bool blocked, hugged;
  } cases[] = {
      {point(0, 0), point(10, 0), true, false},   // straight through
      {point(0, -2), point(10, -2), true, true},  // along the top edge line
      {point(0, -3), point(10, -3), false, true},  // one cell outside: hugs
      {point(0, -4), point(10, -4), false, false},
      {point(0, 0), point(4, 0), false, false},   // ends on the left side
      {point(6, 0), point(10, 0), false, false},  // starts on the right side
      {point(5, 5), point(5, 2), false, false},   // touches the bottom with its end
      {point(5, 5), point(5, 1), true, true},     // a narrow block: near both its edge lines
      {point(3, 5), point(3, -5), false, true},   // runs beside the left side
      {point(3, 2), point(3, 5), false, false},   // beside, but past the corner
      {point(0, 0), point(10, 10), false, false}, // slanted: neither
  };
  for (const auto& c : cases) {
    EXPECT_EQ(obstacles.blocks(c.a, c.b), c.blocked) << ::testing::PrintToString(c.a) << ::testing::PrintToString(c.b);
    EXPECT_EQ(obstacles.hugs(c.a, c.b), c.hugged) << ::testing::PrintToString(c.a) << ::testing::PrintToString(c.b);
  }
  EXPECT_TRUE(obstacles.covers(point(4, 2)));  // the border counts
  EXPECT_FALSE(obstacles.covers(point(7, 0)));
}

}  // namespace
}  // namespace quernel::editor::widget
