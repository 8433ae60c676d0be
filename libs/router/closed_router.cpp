#include "router/closed_router.h"

#include <algorithm>

#include "router/blocks_on_lines.h"

namespace quernel::router {

void ClosedRouter::drop_bound() {
  bound_.reset();
  search_work_ = 0;
  weights_checked_ = false;
  weights_raised_ = false;
  measure_after_ = MEASURE_AFTER;
}

void ClosedRouter::lay_deferred() {
  if (deferred_.waiting()) deferred_.lay_all([&](std::span<const Point> leg, Cost cost) { bump_leg(leg, cost); });
  forget_deferred();
}

void ClosedRouter::forget_deferred() {
  deferred_.clear();
  deferred_ready_.clear();
  deferred_added_ = false;
}

void ClosedRouter::lay_deferred_at(void* context, std::uint32_t node) {
  ClosedRouter& r = *static_cast<ClosedRouter*>(context);
  if (r.deferred_ready_[node] != 0) return;
  r.deferred_ready_[node] = 1;
  const Point p = r.router_.graph.points[node];
  r.deferred_.lay_lines(p.x.value, p.y.value, [&](std::span<const Point> leg, Cost cost) { r.bump_leg(leg, cost); });
}

void ClosedRouter::defer_leg(std::span<const Point> points, Cost cost) {
  if (cost.raw == 0) return;  // lays nothing
  // Only raising costs waits: sums that stop at the top of the range come
  // out the same in any order, which a fall in between would change. A
  // fall is laid at once, after what waits (see `raise_along`).
  if (cost.raw < 0) {
    bump_leg(points, cost);
    return;
  }
  deferred_.add(points, cost);
  // What the leg lays may be needed by nodes whose lines were laid before.
  deferred_added_ = true;
  weights_raised_ = true;
}

const TravelBound* ClosedRouter::search_bound() {
  const LatticeGraph& g = router_.graph;
  if (!bound_) {
    if (!weights_checked_) {
      // Slots without an edge hold 0. Weights the pieces gave, raised
      // since, need no look.
      negative_weights_ = (router_.negative_costs || router_.weights_fell) &&
                          std::any_of(g.nodes.begin(), g.nodes.end(), [](const LatticeNode& n) {
                            return std::any_of(n.weight.begin(), n.weight.end(), [](Cost w) { return w < Cost{0}; });
                          });
      weights_checked_ = true;
    }
    if (negative_weights_) return nullptr;
    bound_.emplace();
  }
  // Wire costs laid since the landmarks were measured leave them low, which
  // lets searches wander; measuring again after twice the work each time
  // keeps what that costs within the work it saves.
  if (search_work_ >= measure_after_ * g.node_count() && (!bound_->has_landmarks() || weights_raised_)) {
    // Landmarks measured without the legs still waiting would stay valid
    // but loose; a router searched this much reaches most lines anyway.
    lay_deferred();
    bound_->measure(g);
    search_work_ = 0;
    weights_raised_ = false;
    measure_after_ = std::min<std::uint64_t>(2 * measure_after_, MEASURE_AFTER_LIMIT);
  }
  return &*bound_;
}

LegPath ClosedRouter::route_leg(std::int32_t xa, std::int32_t ya, std::int32_t xb, std::int32_t yb,
                                Direction dir) {
  return search_leg(xa, ya, xb, yb, dir, false);
}

LegPath ClosedRouter::route_far_leg(std::int32_t xa, std::int32_t ya, std::int32_t xb, std::int32_t yb,
                                    Direction dir) {
  return search_leg(xa, ya, xb, yb, dir, true);
}

LegPath ClosedRouter::search_leg(std::int32_t xa, std::int32_t ya, std::int32_t xb, std::int32_t yb, Direction dir,
                                 bool far) {
  if (router_.dirty) {
    // A rebuild starts the weights afresh, as it would after laying them.
    forget_deferred();
    router_.update();
    drop_bound();
  }
  const std::optional<std::uint32_t> start = router_.node_of(point(xa, ya));
  const std::optional<std::uint32_t> goal = router_.node_of(point(xb, yb));
  if (!start || !goal) return fallback_leg(xa, ya, xb, yb, dir);
  const TravelBound* bound = search_bound();
  // Measured on the weights laid so far: those laid later only raise them.
  if (far && bound != nullptr && !bound_->has_goal(*goal, *start)) bound_->measure_goal(router_.graph, *goal, *start);
  NodeReached reached;
  if (deferred_.waiting()) {
    if (deferred_added_) deferred_ready_.assign(router_.graph.node_count(), 0);
    deferred_added_ = false;
    reached = {this, &ClosedRouter::lay_deferred_at};
  }
  std::optional<FoundPath> found = search_.run(router_.graph, *start, dir, *goal, bound, reached);
  search_work_ += search_.states_reached();
  if (!found) return fallback_leg(xa, ya, xb, yb, dir);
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
  const std::optional<std::uint32_t> goal = router_.node_of(point(xb, yb));
  const std::optional<std::uint32_t> start = router_.node_of(point(xa, ya));
  if (!goal || !start) return;
  raise_along(*start, d, *goal, cost);
}

void ClosedRouter::raise_along(std::uint32_t start, Direction d, std::uint32_t goal, Cost cost) {
  if (cost.raw < 0) {
    lay_deferred();  // in the order they came
    drop_bound();
    router_.weights_fell = true;
  }
  if (cost.raw > 0) weights_raised_ = true;
  LatticeGraph& g = router_.graph;
  std::uint32_t at = start;
  for (std::size_t steps = 0; at != goal && steps < g.node_count(); ++steps) {
    const std::uint32_t next = g.neighbour(at, d);
    if (next == NO_NODE) return;
    g.raise_weight(at, d, cost);
    at = next;
  }
}

// As `add_wire_cost` on each pair, finding most ends by walking the lattice
// from the one before instead of looking them up: a leg's points are nodes
// one or a few edges apart.
void ClosedRouter::bump_leg(std::span<const Point> points, Cost cost) {
  const LatticeGraph& g = router_.graph;
  std::optional<std::uint32_t> from;  // the node of the previous point, once known
  bool from_known = false;            // whether `from` is up to date
  for (std::size_t i = 1; i < points.size(); ++i) {
    const Point a = points[i - 1];
    const Point b = points[i];
    if (a.x != b.x && a.y != b.y) {
      add_wire_cost(a.x.value, a.y.value, b.x.value, b.y.value, cost);
      from_known = false;
      continue;
    }
    if (a == b) continue;  // no length: nothing, and the same node
    const Direction d = a.x < b.x   ? Direction::Right
                        : b.x < a.x ? Direction::Left
                        : a.y < b.y ? Direction::Down
                                    : Direction::Up;
    if (!from_known) from = router_.node_of(a);
    from_known = true;
    if (!from) {
      from = router_.node_of(b);  // nothing to lay; the next pair starts at b
      continue;
    }
    // How far along the line b lies, and where the walk stands.
    const auto along = [&](Point p) {
      return is_vertical(d) ? p.y.value : p.x.value;
    };
    const bool rising = d == Direction::Right || d == Direction::Down;
    std::uint32_t at = *from;
    while (along(g.points[at]) != along(b)) {
      const std::uint32_t next = g.neighbour(at, d);
      if (next == NO_NODE || (rising ? along(g.points[next]) > along(b) : along(g.points[next]) < along(b))) break;
      at = next;
    }
    std::optional<std::uint32_t> to;
    if (g.points[at] == b) {
      to = at;
    } else if (g.neighbour(at, d) == NO_NODE) {
      to = router_.node_of(b);  // the line ends short of b, which may still be a node
    }
    // Otherwise b lies inside an edge: no node stands there, as no node
    // stands inside an edge.
    if (to) raise_along(*from, d, *to, cost);
    from = to;
  }
}

bool ClosedRouter::is_wire_blocked(std::int32_t xa, std::int32_t ya, std::int32_t xb,
                                   std::int32_t yb) const {
  return wire_blocked(router_.blocks, router_.axis_index, xa, ya, xb, yb);
}

bool ClosedRouter::wire_hugs_block(std::int32_t xa, std::int32_t ya, std::int32_t xb,
                                   std::int32_t yb) const {
  return wire_hugs(router_.blocks, router_.axis_index, xa, ya, xb, yb);
}

Fingerprint ClosedRouter::fingerprint() const {
  if (deferred_.waiting()) {
    ClosedRouter laid = *this;
    laid.lay_deferred();
    return laid.fingerprint();
  }
  Fingerprint f;
  const LatticeGraph& g = router_.graph;
  f.points = g.points;
  f.edges.reserve(g.edge_count());
  // Each edge once, from its smaller end: rightwards and downwards.
  for (std::uint32_t n = 0; n < g.node_count(); ++n) {
    const Point a = g.points[n];
    for (const Direction d : {Direction::Right, Direction::Down}) {
      const std::uint32_t m = g.neighbour(n, d);
      if (m == NO_NODE) continue;
      const Point b = g.points[m];
      f.edges.push_back({a.x.value, a.y.value, b.x.value, b.y.value, g.weight(n, d)});
    }
  }
  std::sort(f.edges.begin(), f.edges.end());
  return f;
}

}  // namespace quernel::router
