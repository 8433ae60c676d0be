#include "editor/widget/solve/wire_tiles.h"

#include <cstdint>
#include <limits>
#include <optional>
#include <random>
#include <set>
#include <vector>

#include <gtest/gtest.h>

namespace quernel::editor::widget {
namespace {

using presentation::RouteGeometry;

// A wire of straight legs from a cell, each leg up to `reach` cells.
RouteGeometry walk(std::mt19937& rng, doc::GridPoint from, std::int32_t reach) {
  std::vector<doc::GridPoint> cells{from};
  const int legs = 1 + static_cast<int>(rng() % 5);
  for (int i = 0; i < legs; ++i) {
    doc::GridPoint next = cells.back();
    const auto step = static_cast<std::int32_t>(rng() % (2 * reach + 1)) - reach;
    (i % 2 == 0 ? next.x : next.y) += step;
    cells.push_back(next);
  }
  return RouteGeometry::through(cells);
}

bool meets(const RouteGeometry& g, std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1) {
  for (const auto& [id, e] : g.edges)
    if (std::min(e.start.x, e.end.x) <= x1 && x0 <= std::max(e.start.x, e.end.x) &&
        std::min(e.start.y, e.end.y) <= y1 && y0 <= std::max(e.start.y, e.end.y))
      return true;
  return false;
}

// Every wire with a leg in a box is among those asked of it, whether the
// wires lie close (small tiles), far apart (a sparse field takes larger
// ones), run a leg over many tiles, or lie unjoined; and so are the wires
// filed late, where their new legs lie.
TEST(WireTiles, HandsEveryWireWithALegInTheBox) {
  for (std::uint32_t seed = 1; seed <= 24; ++seed) {
    std::mt19937 rng(seed);
    const bool sparse = seed % 3 == 0;
    std::vector<std::optional<RouteGeometry>> wires(300);
    for (std::size_t w = 0; w < wires.size(); ++w) {
      if (rng() % 7 == 0) continue;  // not drawn
      const std::int32_t spread = sparse && w % 50 == 0 ? 200'000'000 : 400;
      const doc::GridPoint from{static_cast<std::int32_t>(rng() % (2 * spread)) - spread,
                                static_cast<std::int32_t>(rng() % 400) - 200};
      wires[w] = walk(rng, from, w % 37 == 0 ? 20'000 : 40);
      if (w % 41 == 0) wires[w]->end.x += 1;  // its edges stop short of its end anchor
    }
    std::vector<const RouteGeometry*> drawn;
    for (const auto& g : wires) drawn.push_back(g ? &*g : nullptr);
    WireTiles tiles;
    tiles.file(drawn);
    std::vector<RouteGeometry> late;
    for (std::uint32_t w = 5; w < wires.size(); w += 60) {
      late.push_back(walk(rng, {static_cast<std::int32_t>(w), -50}, 30));
      tiles.add_late(w, late.back());
    }

    for (int q = 0; q < 400; ++q) {
      const std::int64_t x0 = static_cast<std::int64_t>(rng() % 900) - 450;
      const std::int64_t y0 = static_cast<std::int64_t>(rng() % 500) - 250;
      const std::int64_t x1 = x0 + static_cast<std::int64_t>(rng() % 60);
      const std::int64_t y1 = y0 + static_cast<std::int64_t>(rng() % 60);
      std::set<std::uint32_t> asked;
      tiles.each_near(x0, y0, x1, y1, [&](std::uint32_t w) {
        ASSERT_LT(w, wires.size());
        asked.insert(w);
      });
      for (std::uint32_t w = 0; w < wires.size(); ++w) {
        if (wires[w] && meets(*wires[w], x0, y0, x1, y1)) {
          ASSERT_TRUE(asked.contains(w)) << "seed " << seed << " wire " << w << " box " << x0 << "," << y0;
        }
      }
      for (std::size_t k = 0; k < late.size(); ++k) {
        if (meets(late[k], x0, y0, x1, y1)) {
          ASSERT_TRUE(asked.contains(static_cast<std::uint32_t>(5 + 60 * k))) << "seed " << seed << " late " << k;
        }
      }
      // Small boxes over close wires ask only some of them.
      if (!sparse && x1 - x0 < 20 && y1 - y0 < 20) {
        EXPECT_LT(asked.size(), wires.size() / 2);
      }
    }
  }
}

// No wire drawn, or none but wide ones: every box asks those alone.
TEST(WireTiles, WithNothingFiledAsksTheWideOnly) {
  WireTiles none;
  none.file({});
  int calls = 0;
  none.each_near(-5, -5, 5, 5, [&](std::uint32_t) { ++calls; });
  EXPECT_EQ(calls, 0);

  RouteGeometry unjoined = RouteGeometry::through(std::vector<doc::GridPoint>{{0, 0}, {4, 0}});
  unjoined.end = {9, 9};
  const std::vector<const RouteGeometry*> drawn{nullptr, &unjoined};
  WireTiles wide;
  wide.file(drawn);
  std::vector<std::uint32_t> asked;
  wide.each_near(1000, 1000, 1001, 1001, [&](std::uint32_t w) { asked.push_back(w); });
  EXPECT_EQ(asked, std::vector<std::uint32_t>{1});
  // Filed again, late ones too, it forgets them.
  wide.add_late(0, unjoined);
  wide.file({});
  asked.clear();
  wide.each_near(1000, 1000, 1001, 1001, [&](std::uint32_t w) { asked.push_back(w); });
  EXPECT_TRUE(asked.empty());
}

}  // namespace
}  // namespace quernel::editor::widget
