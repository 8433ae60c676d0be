// The router on the sample grid of router_sample.h: building the scope's
// router, and routing every wire of the scope on it.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "router/builder.h"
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
  // Axis of the previous non-empty step, or -1 before the first; a bend is counted only where a
  // step's axis differs from it.
  int last = -1;  // 0 horizontal, 1 vertical
  for (std::size_t i = 1; i < points.size(); ++i) {
    const Point a = points[i - 1].point;
    const Point b = points[i].point;
    // Repeated points are skipped, so for (0,0), (3,0), (3,0), (3,2) the axes run 0 then 1: one
    // bend.
    if (a == b) continue;
    // Any step whose y changes counts as vertical.
    const int axis = a.y == b.y ? 0 : 1;
    if (last >= 0 && axis != last) ++bends;
    last = axis;
  }
  return bends;
}

// Manhattan length in cells, each step's |dx| + |dy| summed in 64 bits: (0,0), (3,0), (3,2) gives
// 3 + 2 = 5.
std::int64_t length_of(const std::vector<LegPoint>& points) {
  std::int64_t cells = 0;
  for (std::size_t i = 1; i < points.size(); ++i) {
    const Point a = points[i - 1].point;
    const Point b = points[i].point;
    cells += std::llabs(std::int64_t{a.x.value} - b.x.value) + std::llabs(std::int64_t{a.y.value} - b.y.value);
  }
  return cells;
}

void BM_BuildScopeRouter(benchmark::State& state) {
  const Scope scope = make_scope(static_cast<int>(state.range(0)));
  std::size_t nodes = 0;
  std::size_t edges = 0;
  for (auto _ : state) {
    // The build takes the builder as an rvalue, so each iteration copies the scope's builder and
    // the sample stays whole for the next one.
    RouterNGBuilder b = scope.builder;
    ClosedRouter router = std::move(b).build_closed();
    // Overwritten each iteration; the counters report the last build's graph.
    nodes = router.lattice().graph.node_count();
    edges = router.lattice().graph.edge_count();
    benchmark::DoNotOptimize(router);
  }
  state.counters["nodes"] = static_cast<double>(nodes);
  state.counters["edges"] = static_cast<double>(edges);
}
BENCHMARK(BM_BuildScopeRouter)->Arg(10)->Arg(25)->Arg(50)->Unit(benchmark::kMillisecond);

void BM_RouteAllWires(benchmark::State& state) {
  const Scope scope = make_scope(static_cast<int>(state.range(0)));
  const WaypointPositions no_positions;
  std::int64_t bends = 0;
  std::int64_t length = 0;
  for (auto _ : state) {
    // The copy and build are left out of the time, so only the routing loop is measured.
    state.PauseTiming();
    RouterNGBuilder b = scope.builder;
    ClosedRouter router = std::move(b).build_closed();
    // Reset here so the counters below hold one iteration's totals, averaged per wire.
    bends = 0;
    length = 0;
    state.ResumeTiming();
    for (const Wire& w : scope.wires) {
      const RouteRequest request{{}, no_positions, w.start, w.end, false};
      const std::vector<LegPoint> points = request.route(router);
      bends += bends_of(points);
      length += length_of(points);
    }
  }
  const double wires = static_cast<double>(scope.wires.size());
  state.counters["wires"] = wires;
  state.counters["bends/wire"] = static_cast<double>(bends) / wires;
  state.counters["cells/wire"] = static_cast<double>(length) / wires;
}
BENCHMARK(BM_RouteAllWires)->Arg(10)->Arg(25)->Arg(50)->Unit(benchmark::kMillisecond);

}  // namespace
