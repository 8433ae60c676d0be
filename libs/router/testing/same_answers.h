#pragma once
// A random run of the calls a solve makes of a router (legs searched and
// laid, wire costs laid at once or deferred, straight-leg tests, node
// lookups), played on two routers to compare what they answer. One call in
// the run makes a window router hand its lists to the whole lattice and
// leaves every other router as it was.

#include <concepts>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "router/builder.h"
#include "router/closed_router.h"
#include "router/cost.h"
#include "router/direction.h"
#include "router/leg_path.h"
#include "router/point.h"

namespace quernel::router::testing {

struct Query {
  enum class Kind {
    Leg,       // searched, then laid with the wire cost, as a solve lays it
    Segment,   // `add_wire_cost`
    Bump,      // `bump_leg`
    Defer,     // `defer_leg`
    Blocked,   // `is_wire_blocked`
    Hugs,      // `wire_hugs_block`, of the routers that answer it
    Node,      // whether the point is a lattice node
    FallBack,  // a falling cost on a segment from a point that is no node: lays nothing
  };
  Kind kind = Kind::Leg;
  std::vector<Point> points;  // a leg's or a segment's two ends, a wire's points, a node's one
  Direction dir = Direction::None;
  Cost cost{0};
};

// `count` queries on the scene's lattice, whose nodes (built within any
// budget) are `nodes`, ascending: legs mostly between nearby nodes, now and
// then from or to a point beside one or across the sheet; costs mostly of
// a wire, now and then none, a random one, one that sums to the top of the
// range or, at `falling` in a hundred, a falling one; points at nodes,
// block corners and beside them. One `FallBack` stands at a random place.
std::vector<Query> random_queries(const RouterNGBuilder& scene, std::span<const Point> nodes, std::uint32_t seed,
                                  int count, int falling = 1);

// What a router answered: a leg, a yes or a no, or nothing (a call that
// answers nothing, or a question the router does not take).
struct Answer {
  std::optional<LegPath> leg;
  std::optional<bool> yes;
  bool asked = true;
};

std::string describe(const Query& q);
std::string describe(const Answer& a);
bool same(const Answer& want, const Answer& got);

template <class Router>
bool is_node_of(Router& router, Point p) {
  if constexpr (std::same_as<Router, ClosedRouter>) {
    return router.lattice().node_of(p).has_value();
  } else {
    return router.is_node(p);
  }
}

template <class Router>
Answer ask(Router& router, const Query& q) {
  using Kind = Query::Kind;
  const std::vector<Point>& p = q.points;
  Answer a;
  switch (q.kind) {
    case Kind::Leg:
      a.leg = router.route_leg(p[0].x.value, p[0].y.value, p[1].x.value, p[1].y.value, q.dir);
      router.bump_leg(a.leg->points, WIRE_COST);
      break;
    case Kind::Segment:
    case Kind::FallBack:
      router.add_wire_cost(p[0].x.value, p[0].y.value, p[1].x.value, p[1].y.value, q.cost);
      break;
    case Kind::Bump:
      router.bump_leg(p, q.cost);
      break;
    case Kind::Defer:
      router.defer_leg(p, q.cost);
      break;
    case Kind::Blocked:
      a.yes = router.is_wire_blocked(p[0].x.value, p[0].y.value, p[1].x.value, p[1].y.value);
      break;
    case Kind::Hugs:
      if constexpr (requires { router.wire_hugs_block(0, 0, 0, 0); }) {
        a.yes = router.wire_hugs_block(p[0].x.value, p[0].y.value, p[1].x.value, p[1].y.value);
      } else {
        a.asked = false;
      }
      break;
    case Kind::Node:
      a.yes = is_node_of(router, p[0]);
      break;
  }
  return a;
}

// The first query `got` answers otherwise than `want`, told with what each
// answered; none when they agree throughout. `on_each` is called after
// every query with its index, for checks of the routers' own.
template <class Want, class Got, class OnEach>
std::optional<std::string> first_difference(Want& want, Got& got, std::span<const Query> queries, OnEach on_each) {
  for (std::size_t i = 0; i < queries.size(); ++i) {
    const Answer w = ask(want, queries[i]);
    const Answer g = ask(got, queries[i]);
    if (!same(w, g))
      return "query " + std::to_string(i) + " " + describe(queries[i]) + ": wanted " + describe(w) + ", got " +
             describe(g);
    on_each(i);
  }
  return std::nullopt;
}

template <class Want, class Got>
std::optional<std::string> first_difference(Want& want, Got& got, std::span<const Query> queries) {
  return first_difference(want, got, queries, [](std::size_t) {});
}

}  // namespace quernel::router::testing
