#include "router/builder.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "geom/grid.h"

namespace quernel::router {

namespace {

// Moat lines of blocks near the 32-bit limits stop at the limits.
std::int32_t clamp32(std::int64_t v) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(
      v, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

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
  const std::int64_t d = std::int64_t{margin} + 2;
  const std::int32_t left = clamp32(b.x0 - d);
  const std::int32_t right = clamp32(b.x1 + d);
  const std::int32_t top = clamp32(b.y0 - d);
  const std::int32_t bottom = clamp32(b.y1 + d);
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
