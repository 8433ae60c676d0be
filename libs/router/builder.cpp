#include "router/builder.h"

#include <utility>

#include "base/numeric.h"
#include "geom/grid.h"

namespace quernel::router {

void RouterNGBuilder::add_block(std::int32_t xa, std::int32_t ya, std::int32_t xb, std::int32_t yb) {
  blocks.push_back(Block::from_corners(xa, ya, xb, yb));
  add_routing_moat(xa, ya, xb, yb, 0, INNER_MOAT_COST);
  for (std::int32_t margin = 1; margin <= 4; ++margin) add_routing_moat(xa, ya, xb, yb, margin, OUTER_MOAT_COST);
}

void RouterNGBuilder::add_block(float xa, float ya, float xb, float yb) {
  using geom::grid::cells_of;
  add_block(cells_of(xa), cells_of(ya), cells_of(xb), cells_of(yb));
}

void RouterNGBuilder::add_routing_moat(std::int32_t xa, std::int32_t ya, std::int32_t xb,
                                       std::int32_t yb, std::int32_t margin, Cost cost) {
  const Block b = Block::from_corners(xa, ya, xb, yb);
  // Moat lines of blocks near the 32-bit limits stop at the limits.
  using base::saturating_narrow;
  const std::int64_t d = std::int64_t{margin} + 2;
  const auto left = saturating_narrow<std::int32_t>(b.x0 - d);
  const auto right = saturating_narrow<std::int32_t>(b.x1 + d);
  const auto top = saturating_narrow<std::int32_t>(b.y0 - d);
  const auto bottom = saturating_narrow<std::int32_t>(b.y1 + d);
  seeds.push_back({left, b.y0, cost, true});
  seeds.push_back({left, b.y1, cost, true});
  seeds.push_back({right, b.y0, cost, true});
  seeds.push_back({right, b.y1, cost, true});
  seeds.push_back({b.x0, top, cost, false});
  seeds.push_back({b.x1, top, cost, false});
  seeds.push_back({b.x0, bottom, cost, false});
  seeds.push_back({b.x1, bottom, cost, false});
}

ClosedRouter RouterNGBuilder::build_closed() && {
  RouterNG router;
  router.axis_index = BlockAxisIndex::build(blocks);
  router.blocks = std::move(blocks);
  router.requests.seeds = std::move(seeds);
  router.dirty = true;
  for (const ChannelSeed& s : router.requests.seeds) {
    if (s.vertical) {
      router.seed_vert_channel(s.x, s.y, s.cost);
    } else {
      router.seed_horiz_channel(s.x, s.y, s.cost);
    }
  }
  for (const Point& p : points) {
    router.seed_horiz_channel(p.x.value, p.y.value, Cost{0});
    router.seed_vert_channel(p.x.value, p.y.value, Cost{0});
  }
  router.requests.points = std::move(points);
  router.update();
  blocks.clear();
  seeds.clear();
  points.clear();
  return ClosedRouter(std::move(router));
}

}  // namespace quernel::router
