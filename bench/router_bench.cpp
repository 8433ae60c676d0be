// The router on the sample grid of router_sample.h: building the scope's
// router (fresh, and rebuilt in place of the last one), and routing every
// wire of the scope on it. Each line states its goal beside the figure and,
// where one is measured in the same run, the ratio to a baseline: a fresh
// build for the rebuild, the plain search without a bound for routing.

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <vector>

#include "router/builder.h"
#include "router/search.h"
#include "router/waypoint_route.h"
#include "router_sample.h"

namespace {

using namespace quernel::router;
using quernel::bench_sample::make_scope;
using quernel::bench_sample::Scope;
using quernel::bench_sample::Wire;

// Direction changes along a polyline, zero-length steps skipped.
int bends_of(const std::vector<LegPoint>& points) {
  int bends = 0;
  int last = -1;  // 0 horizontal, 1 vertical
  for (std::size_t i = 1; i < points.size(); ++i) {
    const Point a = points[i - 1].point;
    const Point b = points[i].point;
    if (a == b) continue;
    const int axis = a.y == b.y ? 0 : 1;
    if (last >= 0 && axis != last) ++bends;
    last = axis;
  }
  return bends;
}

std::int64_t length_of(const std::vector<LegPoint>& points) {
  std::int64_t cells = 0;
  for (std::size_t i = 1; i < points.size(); ++i) {
    const Point a = points[i - 1].point;
    const Point b = points[i].point;
    cells += std::llabs(std::int64_t{a.x.value} - b.x.value) + std::llabs(std::int64_t{a.y.value} - b.y.value);
  }
  return cells;
}

using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

// Heap bytes in use, mapped blocks included.
std::size_t heap_in_use() {
  const struct mallinfo2 m = mallinfo2();
  return m.uordblks + m.hblkhd;
}

// The goals of the interactive frames, in milliseconds for the sheet sizes
// measured (0: none set).
double build_goal_ms(std::int64_t n) { return n == 25 ? 2.0 : n == 50 ? 10.0 : 0.0; }
double route_goal_ms(std::int64_t n) { return n == 10 ? 3.0 : n == 50 ? 300.0 : 0.0; }

void report_goal(benchmark::State& state, double goal_ms, double ms) {
  if (goal_ms <= 0.0) return;
  state.counters["goal_ms"] = goal_ms;
  state.SetLabel(ms < goal_ms ? "meets goal" : "MISSES goal");
}

// Builds the closed router of the sheet. Reports ns per lattice node and the
// heap bytes per node the built router holds.
void BM_BuildScopeRouter(benchmark::State& state) {
  const Scope scope = make_scope(static_cast<int>(state.range(0)));
  std::size_t nodes = 0;
  std::size_t edges = 0;
  std::size_t bytes = 0;
  double spent = 0.0;
  for (auto _ : state) {
    state.PauseTiming();
    RouterNGBuilder b = scope.builder;
    const std::size_t before = heap_in_use();
    state.ResumeTiming();
    const Clock::time_point t = Clock::now();
    std::optional<ClosedRouter> router(std::move(b).build_closed());
    spent += seconds_since(t);
    state.PauseTiming();
    b = RouterNGBuilder{};
    nodes = router->lattice().graph.node_count();
    edges = router->lattice().graph.edge_count();
    bytes = heap_in_use() - before;
    benchmark::DoNotOptimize(router);
    router.reset();
    state.ResumeTiming();
  }
  const double ms = spent * 1e3 / static_cast<double>(state.iterations());
  state.counters["nodes"] = static_cast<double>(nodes);
  state.counters["edges"] = static_cast<double>(edges);
  state.counters["ns/node"] = ms * 1e6 / static_cast<double>(nodes);
  state.counters["bytes/node"] = static_cast<double>(bytes) / static_cast<double>(nodes);
  report_goal(state, build_goal_ms(state.range(0)), ms);
}
BENCHMARK(BM_BuildScopeRouter)->Arg(10)->Arg(25)->Arg(50)->Unit(benchmark::kMillisecond);

// Rebuilds one router in place of its last lattice, as a host that keeps its
// router between frames would, and reports the ratio to a fresh build
// measured in the same run.
void BM_RebuildScopeRouter(benchmark::State& state) {
  const Scope scope = make_scope(static_cast<int>(state.range(0)));
  ClosedRouter router = RouterNGBuilder(scope.builder).build_closed();
  double spent = 0.0;
  for (auto _ : state) {
    state.PauseTiming();
    RouterNGBuilder b = scope.builder;
    state.ResumeTiming();
    const Clock::time_point t = Clock::now();
    std::move(b).rebuild_closed(router);
    spent += seconds_since(t);
    benchmark::DoNotOptimize(router);
  }
  const double ms = spent * 1e3 / static_cast<double>(state.iterations());
  // The baseline: fresh builds, the best of a few.
  double fresh_ms = 1e300;
  for (int i = 0; i < 5; ++i) {
    RouterNGBuilder b = scope.builder;
    const Clock::time_point t = Clock::now();
    const ClosedRouter fresh = std::move(b).build_closed();
    fresh_ms = std::min(fresh_ms, seconds_since(t) * 1e3);
    benchmark::DoNotOptimize(fresh);
  }
  const double nodes = static_cast<double>(router.lattice().graph.node_count());
  state.counters["ns/node"] = ms * 1e6 / nodes;
  state.counters["x_vs_fresh"] = fresh_ms / ms;
  report_goal(state, build_goal_ms(state.range(0)), ms);
}
BENCHMARK(BM_RebuildScopeRouter)->Arg(10)->Arg(25)->Arg(50)->Unit(benchmark::kMillisecond);

// The plain search without a bound: the baseline of the routing benchmark.
// Routes a wire without waypoints as `RouteRequest::route` does, but searches
// every leg that is not straight and clear with the unsteered search.
std::vector<Point> route_plainly(ClosedRouter& router, LegSearch& search, const Wire& w) {
  const std::int32_t x1 = w.start.x.value, y1 = w.start.y.value, x2 = w.end.x.value, y2 = w.end.y.value;
  const bool straight = (x1 == x2) != (y1 == y2);
  if (straight && !router.is_wire_blocked(x1, y1, x2, y2) && !router.wire_hugs_block(x1, y1, x2, y2)) {
    return {w.start, w.end};
  }
  const RouterNG& lattice = router.lattice();
  const std::optional<std::uint32_t> from = lattice.node_of(w.start);
  const std::optional<std::uint32_t> to = lattice.node_of(w.end);
  std::optional<FoundPath> found;
  if (from && to) found = search.run(lattice.graph, *from, Direction::None, *to, nullptr);
  if (!found) return {w.start, point(x2, y1), w.end};
  std::vector<Point> points;
  for (const std::uint32_t n : found->nodes) points.push_back(lattice.graph.points[n]);
  return points;
}

// Routes every wire of the sheet in order on one freshly built router, each
// costed into it before the next, as the drawing layer does. The router is
// built outside the timing. Reports µs per wire, the heap bytes per node the
// router holds after routing (search scratch included), and the ratio to the
// plain search measured on the same wires in the same run.
void BM_RouteAllWires(benchmark::State& state) {
  const Scope scope = make_scope(static_cast<int>(state.range(0)));
  const WaypointPositions no_positions;
  std::int64_t bends = 0;
  std::int64_t length = 0;
  std::size_t bytes = 0;
  std::size_t nodes = 0;
  double spent = 0.0;
  for (auto _ : state) {
    state.PauseTiming();
    RouterNGBuilder b = scope.builder;
    const std::size_t before = heap_in_use();
    std::optional<ClosedRouter> router(std::move(b).build_closed());
    b = RouterNGBuilder{};
    bends = 0;
    length = 0;
    state.ResumeTiming();
    const Clock::time_point t = Clock::now();
    for (const Wire& w : scope.wires) {
      const RouteRequest request{{}, no_positions, w.start, w.end, false};
      const std::vector<LegPoint> points = request.route(*router);
      bends += bends_of(points);
      length += length_of(points);
    }
    spent += seconds_since(t);
    state.PauseTiming();
    nodes = router->lattice().graph.node_count();
    bytes = heap_in_use() - before;
    router.reset();
    state.ResumeTiming();
  }
  const double ms = spent * 1e3 / static_cast<double>(state.iterations());
  const double wires = static_cast<double>(scope.wires.size());

  // The baseline, once: the same wires with the plain search.
  ClosedRouter router = RouterNGBuilder(scope.builder).build_closed();
  LegSearch plain;
  const Clock::time_point t = Clock::now();
  for (const Wire& w : scope.wires) router.bump_leg(route_plainly(router, plain, w), WIRE_COST);
  const double plain_ms = seconds_since(t) * 1e3;

  state.counters["wires"] = wires;
  state.counters["bends/wire"] = static_cast<double>(bends) / wires;
  state.counters["cells/wire"] = static_cast<double>(length) / wires;
  state.counters["us/wire"] = ms * 1e3 / wires;
  state.counters["bytes/node"] = static_cast<double>(bytes) / static_cast<double>(nodes);
  state.counters["plain_us/wire"] = plain_ms * 1e3 / wires;
  state.counters["x_vs_plain"] = plain_ms / ms;
  report_goal(state, route_goal_ms(state.range(0)), ms);
}
BENCHMARK(BM_RouteAllWires)->Arg(10)->Arg(25)->Arg(50)->Unit(benchmark::kMillisecond);

}  // namespace
