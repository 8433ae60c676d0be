#include "router/closed_router.h"

#include <algorithm>

namespace quernel::router {

namespace {

LegPath fallback(std::int32_t xa, std::int32_t ya, std::int32_t xb, std::int32_t yb, Direction dir) {
  const Direction arrival = ya < yb   ? Direction::Down
                            : yb < ya ? Direction::Up
                            : xa < xb ? Direction::Right
                            : xb < xa ? Direction::Left
                                      : dir;
  return LegPath{{point(xa, ya), point(xb, ya), point(xb, yb)}, arrival};
}

// Search work, in states per lattice node, after which the landmarks are
// measured: about what measuring them costs.
constexpr std::uint64_t MEASURE_AFTER = 2;

}  // namespace

const TravelBound* ClosedRouter::search_bound() {
  const LatticeGraph& g = router_.graph;
  if (!bound_) {
    if (!weights_checked_) {
      negative_weights_ = std::any_of(g.edges.begin(), g.edges.end(), [](const LatticeEdge& e) { return e.weight < Cost{0}; });
      weights_checked_ = true;
    }
    if (negative_weights_) return nullptr;
    bound_.emplace();
  }
  if (!bound_->has_landmarks() && search_work_ >= MEASURE_AFTER * g.node_count()) bound_.emplace(g);
  return &*bound_;
}

LegPath ClosedRouter::route_leg(std::int32_t xa, std::int32_t ya, std::int32_t xb, std::int32_t yb,
                                Direction dir) {
  if (router_.dirty) {
    router_.update();
    bound_.reset();
    search_work_ = 0;
    weights_checked_ = false;
  }
  const std::optional<std::uint32_t> start = router_.node_map.find(point(xa, ya));
  const std::optional<std::uint32_t> goal = router_.node_map.find(point(xb, yb));
  if (!start || !goal) return fallback(xa, ya, xb, yb, dir);
  std::optional<FoundPath> found = search_.run(router_.graph, *start, dir, *goal, search_bound());
  search_work_ += search_.states_reached();
  if (!found) return fallback(xa, ya, xb, yb, dir);
  LegPath leg;
  leg.arrival = found->arrival;
  leg.points.reserve(found->nodes.size());
  for (const std::uint32_t n : found->nodes) leg.points.push_back(router_.graph.points[n]);
  return leg;
}

void ClosedRouter::add_wire_cost(std::int32_t xa, std::int32_t ya, std::int32_t xb, std::int32_t yb,
                                 Cost cost) {
  // Public: a slanted segment lies on no lattice line, so it costs nothing
  // in every build.
  if (xa != xb && ya != yb) return;
  const Direction d = xa < xb   ? Direction::Right
                      : xb < xa ? Direction::Left
                      : ya < yb ? Direction::Down
                      : yb < ya ? Direction::Up
                                : Direction::None;
  if (d == Direction::None) return;
  const std::optional<std::uint32_t> goal = router_.node_map.find(point(xb, yb));
  const std::optional<std::uint32_t> start = router_.node_map.find(point(xa, ya));
  if (!goal || !start) return;
  if (cost.raw < 0) {
    bound_.reset();
    search_work_ = 0;
    weights_checked_ = false;
  }
  LatticeGraph& g = router_.graph;
  std::uint32_t at = *start;
  for (std::size_t steps = 0; at != *goal && steps < g.node_count(); ++steps) {
    const std::uint32_t e = g.edge_towards(at, d);
    if (e == NO_EDGE) return;
    g.edges[e].weight = saturating_add(g.edges[e].weight, cost);
    at = g.other_end(e, at);
  }
}

void ClosedRouter::bump_leg(std::span<const Point> points, Cost cost) {
  for (std::size_t i = 1; i < points.size(); ++i) {
    add_wire_cost(points[i - 1].x.value, points[i - 1].y.value, points[i].x.value, points[i].y.value, cost);
  }
}

bool ClosedRouter::is_wire_blocked(std::int32_t xa, std::int32_t ya, std::int32_t xb,
                                   std::int32_t yb) const {
  if (ya == yb) {
    const std::int32_t lo = std::min(xa, xb);
    const std::int32_t hi = std::max(xa, xb);
    return std::any_of(router_.blocks.begin(), router_.blocks.end(), [&](const Block& b) {
      return b.y0 <= ya && ya <= b.y1 && b.x0 < hi && lo < b.x1;
    });
  }
  const std::int32_t lo = std::min(ya, yb);
  const std::int32_t hi = std::max(ya, yb);
  return std::any_of(router_.blocks.begin(), router_.blocks.end(), [&](const Block& b) {
    return b.x0 <= xa && xa <= b.x1 && b.y0 < hi && lo < b.y1;
  });
}

bool ClosedRouter::wire_hugs_block(std::int32_t xa, std::int32_t ya, std::int32_t xb,
                                   std::int32_t yb) const {
  return std::any_of(router_.blocks.begin(), router_.blocks.end(),
                     [&](const Block& b) { return b.hugs_wire(xa, ya, xb, yb, 1); });
}

Fingerprint ClosedRouter::fingerprint() const {
  Fingerprint f;
  f.points = router_.node_set;
  const LatticeGraph& g = router_.graph;
  f.edges.reserve(g.edge_count());
  for (const LatticeEdge& e : g.edges) {
    Point a = g.points[e.a];
    Point b = g.points[e.b];
    if (b < a) std::swap(a, b);
    f.edges.push_back({a.x.value, a.y.value, b.x.value, b.y.value, e.weight});
  }
  std::sort(f.edges.begin(), f.edges.end());
  return f;
}

}  // namespace quernel::router
