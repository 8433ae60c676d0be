#include "router/builder.h"

#include <algorithm>
#include <utility>

#include "base/numeric.h"
#include "base/thread_kept.h"
#include "geom/grid.h"
#include "router/batch_seeding.h"
#include "router/build_scratch.h"

namespace quernel::router {

std::int32_t moat_line(std::int32_t edge, std::int32_t margin, bool before) {
  // Moat lines of blocks near the 32-bit limits stop at the limits.
  const std::int64_t d = std::int64_t{margin} + 2;
  return base::saturating_narrow<std::int32_t>(before ? edge - d : edge + d);
}

std::array<ChannelSeed, 8> moat_ring(const Block& b, std::int32_t margin, Cost cost) {
  const std::int32_t left = moat_line(b.x0, margin, true);
  const std::int32_t right = moat_line(b.x1, margin, false);
  const std::int32_t top = moat_line(b.y0, margin, true);
  const std::int32_t bottom = moat_line(b.y1, margin, false);
  return {ChannelSeed{left, b.y0, cost, true},     ChannelSeed{left, b.y1, cost, true},
          ChannelSeed{right, b.y0, cost, true},    ChannelSeed{right, b.y1, cost, true},
          ChannelSeed{b.x0, top, cost, false},     ChannelSeed{b.x1, top, cost, false},
          ChannelSeed{b.x0, bottom, cost, false},  ChannelSeed{b.x1, bottom, cost, false}};
}

std::array<ChannelSeed, 8 * MOAT_RINGS> moat_seeds(const Block& b) {
  std::array<ChannelSeed, 8 * MOAT_RINGS> out;
  for (std::int32_t margin = 0; margin < MOAT_RINGS; ++margin) {
    const std::array<ChannelSeed, 8> ring = moat_ring(b, margin, moat_cost(margin));
    std::copy(ring.begin(), ring.end(), out.begin() + 8 * margin);
  }
  return out;
}

void RouterNGBuilder::add_block(std::int32_t xa, std::int32_t ya, std::int32_t xb, std::int32_t yb) {
  const Block b = Block::from_corners(xa, ya, xb, yb);
  blocks.push_back(b);
  const std::array<ChannelSeed, 8 * MOAT_RINGS> moat = moat_seeds(b);
  seeds.insert(seeds.end(), moat.begin(), moat.end());
}

void RouterNGBuilder::add_block(float xa, float ya, float xb, float yb) {
  using geom::grid::cells_of;
  add_block(cells_of(xa), cells_of(ya), cells_of(xb), cells_of(yb));
}

void RouterNGBuilder::add_bare_block(float xa, float ya, float xb, float yb) {
  using geom::grid::cells_of;
  blocks.push_back(Block::from_corners(cells_of(xa), cells_of(ya), cells_of(xb), cells_of(yb)));
}

void RouterNGBuilder::add_routing_moat(std::int32_t xa, std::int32_t ya, std::int32_t xb,
                                       std::int32_t yb, std::int32_t margin, Cost cost) {
  const std::array<ChannelSeed, 8> ring = moat_ring(Block::from_corners(xa, ya, xb, yb), margin, cost);
  seeds.insert(seeds.end(), ring.begin(), ring.end());
}

namespace {

// Seeds and rebuilds `router` from the builder's lists, which it takes,
// leaving the builder the router's old lists, emptied: a builder filled
// again for the next rebuild then reuses their memory. With `merge`, the
// lines it writes stand in for the seeds and points.
void build_into(RouterNGBuilder& b, RouterNG& router, BuildScratch& scratch, const RouterNGBuilder::MergeLines* merge) {
  router.axis_index = BlockAxisIndex::build(b.blocks);
  router.blocks.swap(b.blocks);
  router.requests.seeds.swap(b.seeds);
  router.dirty = true;
  if (merge != nullptr) {
    (*merge)(scratch.rows, scratch.cols);
  } else {
    // Every seed and point at once: the channels come out merged.
    seed_all(router.blocks, router.axis_index, router.requests.seeds, b.points, scratch.row_gaps, scratch.col_gaps,
             scratch.rows, scratch.cols);
  }
  router.requests.points.swap(b.points);
  router.node_budget = b.node_budget;
  router.rebuild_merged(scratch.rows, scratch.cols, scratch.sweep);
  b.blocks.clear();
  b.seeds.clear();
  b.points.clear();
}

}  // namespace

ClosedRouter RouterNGBuilder::build_closed() && { return std::move(*this).build_over(nullptr); }

ClosedRouter RouterNGBuilder::build_closed_over(const MergeLines& merge) && { return std::move(*this).build_over(&merge); }

ClosedRouter RouterNGBuilder::build_over(const MergeLines* merge) && {
  RouterNG router;
  if (BuildScratch* kept = base::thread_kept<BuildScratch>()) {
    build_into(*this, router, *kept, merge);
  } else {
    BuildScratch scratch;
    build_into(*this, router, scratch, merge);
  }
  return ClosedRouter(std::move(router));
}

void RouterNGBuilder::fill_in_lists_of(ClosedRouter& router) {
  blocks.swap(router.router_.blocks);
  seeds.swap(router.router_.requests.seeds);
  points.swap(router.router_.requests.points);
  blocks.clear();
  seeds.clear();
  points.clear();
}

void RouterNGBuilder::rebuild_closed(ClosedRouter& router) && { std::move(*this).rebuild_over(router, nullptr); }

void RouterNGBuilder::rebuild_closed_over(ClosedRouter& router, const MergeLines& merge) && {
  std::move(*this).rebuild_over(router, &merge);
}

void RouterNGBuilder::rebuild_over(ClosedRouter& router, const MergeLines* merge) && {
  router.forget_deferred();
  // The thread's working memory when it has one, as a fresh build takes:
  // the first rebuild after a build then touches no fresh pages either.
  BuildScratch* kept = base::thread_kept<BuildScratch>();
  build_into(*this, router.router_, kept != nullptr ? *kept : router.build_scratch_, merge);
  router.drop_bound();
}

}  // namespace quernel::router
