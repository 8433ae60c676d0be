/*
 * Builds random runs of router queries and turns queries and answers into text and agreement
 * checks. All randomness in random_queries comes from one mt19937 seeded with `seed`; candidate
 * points are gathered first, nodes are also sorted by row for walks along rows, and each query's
 * kind is drawn by fixed shares.
 */
#include "router/testing/same_answers.h"

#include <algorithm>
#include <random>

#include <fmt/format.h>

namespace quernel::router::testing {

namespace {

// Concatenates points with no separator, e.g. "(1,2)(3,4)"; no points give an empty string.
std::string points_text(std::span<const Point> points) {
  std::string out;
  for (const Point p : points) out += fmt::format("({},{})", p.x.value, p.y.value);
  return out;
}

}  // namespace

std::vector<Query> random_queries(const RouterNGBuilder& scene, std::span<const Point> nodes, std::uint32_t seed,
                                  int count, int falling) {
  using Kind = Query::Kind;
  std::mt19937 rng(seed);
  // Both ends are inclusive; a new distribution is built for every draw.
  const auto uniform = [&](std::int64_t lo, std::int64_t hi) {
    return std::uniform_int_distribution<std::int64_t>(lo, hi)(rng);
  };
  const auto pick = [&](const auto& list) { return list[static_cast<std::size_t>(uniform(0, std::ssize(list) - 1))]; };
  // Points to start from: the nodes, the blocks' corners, and the points
  // and seeds the scene asks for.
  std::vector<Point> starts(nodes.begin(), nodes.end());
  for (const Block& b : scene.blocks) {
    starts.push_back(point(b.x0, b.y0));
    starts.push_back(point(b.x1, b.y1));
  }
  for (const Point p : scene.points) starts.push_back(p);
  for (const ChannelSeed& s : scene.seeds) starts.push_back(point(s.x, s.y));
  // Both bounds start at 0 and cover x and y together, so points (5,-3) and (10,2) give lo -3 and
  // hi 10.
  std::int32_t lo = 0;
  std::int32_t hi = 0;
  for (const Point p : starts) {
    lo = std::min({lo, p.x.value, p.y.value});
    hi = std::max({hi, p.x.value, p.y.value});
  }
  // The nodes by row, for walks along rows; `nodes` serves along columns.
  std::vector<Point> by_row(nodes.begin(), nodes.end());
  std::ranges::sort(by_row, [](Point a, Point b) { return std::pair(a.y, a.x) < std::pair(b.y, b.x); });
  // Relies on `nodes` being ascending by Point's own order, the order column walks use.
  const auto is_node = [&](Point p) { return std::ranges::binary_search(nodes, p); };
  // Takes a start point one time in ten, or every time when there are no nodes; otherwise a node.
  const auto node_or_start = [&] { return nodes.empty() || uniform(0, 9) == 0 ? pick(starts) : pick(nodes); };
  // One draw in twenty moves one cell right, one moves one lower in y, the other eighteen keep p.
  const auto beside = [&](Point p) {
    switch (uniform(0, 19)) {
      case 0: return point(p.x.value + 1, p.y.value);
      case 1: return point(p.x.value, p.y.value - 1);
      default: return p;
    }
  };
  // A node some steps along its row or column, or the point itself.
  const auto along = [&](Point p, bool row, std::int64_t steps) {
    const std::span<const Point> line = row ? std::span<const Point>(by_row) : nodes;
    const auto order = [&](Point a, Point b) {
      return row ? std::pair(a.y, a.x) < std::pair(b.y, b.x) : a < b;
    };
    const auto at = std::ranges::lower_bound(line, p, order);
    // A point that is not a node on this line is returned as it was.
    if (at == line.end() || *at != p) return p;
    const std::int64_t i = std::clamp<std::int64_t>(at - line.begin() + steps, 0, std::ssize(line) - 1);
    const Point q = line[static_cast<std::size_t>(i)];
    // When the clamped step lands on the next row or column, p is kept: row nodes
    // (1,2),(4,2),(0,3) stepping +2 from (4,2) reach (0,3) and return (4,2).
    return (row ? q.y == p.y : q.x == p.x) ? q : p;
  };
  const auto cost = [&] {
    // Of 100 draws: 0 gives 2^61, 1 gives zero, 2 and 3 a random cost up to 2^30, 4 up to
    // 3+falling a negative one, the rest the wire cost.
    const std::int64_t v = uniform(0, 99);
    if (v == 0) return Cost{std::int64_t{1} << 61};  // sums that stop at the top
    if (v == 1) return Cost{0};
    if (v <= 3) return Cost{uniform(1, std::int64_t{1} << 30)};
    if (v < 4 + falling) return Cost{-uniform(1, COST_ONE.raw)};
    return WIRE_COST;
  };
  const auto wire = [&] {
    Point at = node_or_start();
    std::vector<Point> points{at};
    // Runs count down, so row and column walks alternate; later steps start from the unshifted
    // point, not from the one beside it.
    for (std::int64_t run = uniform(1, 4); run > 0; --run) {
      at = along(at, run % 2 == 0, uniform(-6, 6));
      points.push_back(beside(at));
    }
    return points;
  };
  const auto segment = [&] {
    const Point a = node_or_start();
    const bool row = uniform(0, 1) == 0;
    const std::int32_t off = static_cast<std::int32_t>(uniform(-40, 40));
    // One in ten slanted, two in ten straight by a raw offset that may miss nodes, seven in ten to
    // a node along a row or column.
    switch (uniform(0, 9)) {
      case 0: return std::vector<Point>{a, point(a.x.value + off, a.y.value + off)};  // slanted
      case 1:
      case 2: return std::vector<Point>{a, row ? point(a.x.value + off, a.y.value) : point(a.x.value, a.y.value + off)};
      default: return std::vector<Point>{a, along(a, row, uniform(-12, 12))};
    }
  };

  std::vector<Query> out;
  // The extra slot holds the FallBack query.
  out.reserve(static_cast<std::size_t>(count) + 1);
  for (int i = 0; i < count; ++i) {
    Query q;
    // Shares by k: 35 leg, 10 segment, 8 bump, 12 defer, 10 blocked, 5 hugs, 20 node.
    const std::int64_t k = uniform(0, 99);
    if (k < 35) {
      q.kind = Kind::Leg;
      const Point a = node_or_start();
      Point b = a;
      if (!nodes.empty() && uniform(0, 19) > 0) {
        // Gives a's position, or where it would sit when a is no node, so b is a node within 80
        // places of it.
        const auto at = std::ranges::lower_bound(nodes, a);
        const std::int64_t from = at - nodes.begin();
        b = nodes[static_cast<std::size_t>(std::clamp<std::int64_t>(from + uniform(-80, 80), 0, std::ssize(nodes) - 1))];
      } else {
        b = pick(starts);
      }
      q.points = {beside(a), beside(b)};
      // Any of the five Direction values 0 to 4.
      q.dir = static_cast<Direction>(uniform(0, 4));
    } else if (k < 45) {
      q.kind = Kind::Segment;
      q.points = segment();
      q.cost = cost();
    } else if (k < 53) {
      q.kind = Kind::Bump;
      q.points = wire();
      q.cost = cost();
    } else if (k < 65) {
      q.kind = Kind::Defer;
      q.points = wire();
      q.cost = cost();
    } else if (k < 75) {
      q.kind = Kind::Blocked;
      q.points = segment();
    } else if (k < 80) {
      q.kind = Kind::Hugs;
      q.points = segment();
    } else {
      q.kind = Kind::Node;
      // One in five places anywhere in the lo..hi square, then one in four of those shifted in x
      // by up to two.
      const Point p = uniform(0, 4) == 0 ? point(static_cast<std::int32_t>(uniform(lo, hi)), static_cast<std::int32_t>(uniform(lo, hi)))
                                         : node_or_start();
      q.points = {uniform(0, 3) == 0 ? point(p.x.value + static_cast<std::int32_t>(uniform(-2, 2)), p.y.value) : p};
    }
    out.push_back(std::move(q));
  }
  // The falling cost from a point that is no node: the whole lattice lays
  // nothing for it.
  Point off = point(static_cast<std::int32_t>(uniform(lo, hi)), static_cast<std::int32_t>(uniform(lo, hi)));
  while (is_node(off)) off = point(off.x.value + 1, off.y.value);
  Query fall{Kind::FallBack, {off, point(off.x.value + 1, off.y.value)}, Direction::None, Cost{-1}};
  // Any position from 0 to count, so it may come first or last.
  out.insert(out.begin() + uniform(0, count), std::move(fall));
  return out;
}

std::string describe(const Query& q) {
  // Indexed by the Kind value, so this order must follow the enum's.
  static constexpr const char* NAMES[] = {"leg", "segment", "bump", "defer", "blocked", "hugs", "node", "fall back"};
  return fmt::format("{} {} dir {} cost {}", NAMES[static_cast<int>(q.kind)], points_text(q.points),
                     static_cast<int>(q.dir), q.cost.raw);
}

std::string describe(const Answer& a) {
  if (!a.asked) return "not asked";
  if (a.leg) return fmt::format("leg {} arriving {}", points_text(a.leg->points), static_cast<int>(a.leg->arrival));
  if (a.yes) return *a.yes ? "yes" : "no";
  return "nothing";
}

bool same(const Answer& want, const Answer& got) {
  // A question either router did not take counts as agreement.
  if (!want.asked || !got.asked) return true;
  if (want.yes != got.yes || want.leg.has_value() != got.leg.has_value()) return false;
  // Legs agree when their points and arrival match.
  return !want.leg || (want.leg->points == got.leg->points && want.leg->arrival == got.leg->arrival);
}

}  // namespace quernel::router::testing
