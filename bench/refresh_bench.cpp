// Loading the generated n x n grid into a presentation: the index view of
// the document and the refresh that lays every wire (n (n - 1) of them
// straight from their pins, the rest on the scope's one router), against
// the router benchmark's own work on the same grid in the same iterations:
// building the scope's router and routing every wire on it
// (router_sample.h). A fresh index and presentation are made outside the
// timing each time, or the stamp would make the refresh free.
// Goal: `vs_router` within 1.3 for n = 10, 25 and 50.

#include <chrono>
#include <cstdint>
#include <vector>

#include <benchmark/benchmark.h>

#include "doc/doc_index.h"
#include "doc/fixtures/scale.h"
#include "editor/presentation/presentation.h"
#include "editor/widget/lay/refresh_routes.h"
#include "router/builder.h"
#include "router/waypoint_route.h"
#include "router_sample.h"

namespace {

using namespace quernel;
using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

void BM_LoadGrid(benchmark::State& state) {
  const auto n = static_cast<std::uint64_t>(state.range(0));
  const auto grid = doc::fixtures::scale::build_scale(n);
  if (!grid) {
    state.SkipWithError("the grid does not fit 32-bit ids");
    return;
  }
  const bench_sample::Scope scope = bench_sample::make_scope(static_cast<int>(n));
  const router::WaypointPositions no_positions;

  double mine = 0.0;
  double peer = 0.0;
  std::size_t laid = 0;
  for (auto _ : state) {
    {
      doc::DocIndex index;
      editor::presentation::Presentation presentation;
      const auto start = Clock::now();
      editor::widget::refresh_routes(presentation, index.view(*grid));
      const double took = seconds_since(start);
      state.SetIterationTime(took);
      mine += took;
      laid = presentation.routes.geometry.size();
    }
    {
      router::RouterNGBuilder builder = scope.builder;
      const auto start = Clock::now();
      router::ClosedRouter router = std::move(builder).build_closed();
      for (const bench_sample::Wire& w : scope.wires) {
        const router::RouteRequest request{{}, no_positions, w.start, w.end, false};
        benchmark::DoNotOptimize(request.route(router));
      }
      peer += seconds_since(start);
    }
  }
  const double iterations = static_cast<double>(state.iterations());
  state.counters["wires"] = static_cast<double>(laid);
  state.counters["router_ms"] = peer / iterations * 1e3;
  state.counters["vs_router"] = mine / peer;
  state.counters["goal_x"] = 1.3;
}

BENCHMARK(BM_LoadGrid)->Arg(10)->Arg(25)->Arg(50)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
