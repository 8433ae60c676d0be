// Wire geometry on the router benchmarks' sample grid (router_sample.h):
// materialising every wire of the scope on its router, against routing
// every wire straight on the router, and finding the crossings of every
// wire of the routed 50 x 50 sample, against the plain ordered-map sweep.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <set>
#include <unordered_map>
#include <utility>
#include <vector>

#include "doc/id.h"
#include "editor/presentation/route.h"
#include "editor/widget/wires/auto_route_crossings.h"
#include "editor/widget/wires/materialize_obstacles.h"
#include "editor/widget/wires/materialize_route.h"
#include "router/waypoint_route.h"
#include "router_sample.h"

namespace {

using namespace quernel;
using editor::presentation::Crossing;
using editor::presentation::RouteGeometry;
using editor::widget::Anchors;
using editor::widget::HorizontalSegment;
using editor::widget::VerticalSegment;
using Clock = std::chrono::steady_clock;

// Takes the raw value of each router coordinate as the document grid point.
doc::GridPoint grid(router::Point p) { return {p.x.value, p.y.value}; }

double seconds_since(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

// The peer: every wire routed by its request, as the router benchmark does.
void route_all(router::ClosedRouter& router, const bench_sample::Scope& scope) {
  // One empty waypoint set serves every request, and each wire is routed alone from its start to
  // its end. DoNotOptimize only keeps the result from being discarded.
  const router::WaypointPositions no_positions;
  for (const bench_sample::Wire& w : scope.wires) {
    const router::RouteRequest request{{}, no_positions, w.start, w.end, false};
    benchmark::DoNotOptimize(request.route(router));
  }
}

// Every wire materialised on the router, in route order.
std::unordered_map<doc::RouteId, RouteGeometry> materialize_all(router::ClosedRouter& router,
                                                                const bench_sample::Scope& scope,
                                                                const editor::widget::Obstacles& obstacles) {
  // Keys are i + 1, so RouteId k holds wire k - 1, and BM_ComputeCrossings builds its id list the
  // same way. Reserving first keeps the map from rehashing while operator[] default-constructs
  // each geometry for materialize_route to fill.
  std::unordered_map<doc::RouteId, RouteGeometry> geometry;
  geometry.reserve(scope.wires.size());
  for (std::size_t i = 0; i < scope.wires.size(); ++i) {
    const bench_sample::Wire& w = scope.wires[i];
    RouteGeometry& g = geometry[doc::RouteId{static_cast<std::uint32_t>(i + 1)}];
    benchmark::DoNotOptimize(
        editor::widget::materialize_route({}, g, Anchors{grid(w.start), grid(w.end)}, obstacles, &router));
  }
  return geometry;
}

// Goal: within 1.2 x the time of routing every wire by its request on a
// copy of the same router, measured in the same iterations.
void BM_MaterializeAllWires(benchmark::State& state) {
  const bench_sample::Scope scope = bench_sample::make_scope(static_cast<int>(state.range(0)));
  // Copied because build_closed consumes its builder; scope.builder.blocks is still read for the
  // obstacles below.
  router::RouterNGBuilder b = scope.builder;
  const router::ClosedRouter built = std::move(b).build_closed();
  const editor::widget::Obstacles obstacles(scope.builder.blocks);
  double materialize_s = 0;
  double route_all_s = 0;
  std::size_t edges = 0;
  for (auto _ : state) {
    // Each side gets a fresh copy of the built router every iteration, so neither starts from
    // state the other left behind.
    router::ClosedRouter peer = built;
    Clock::time_point t = Clock::now();
    route_all(peer, scope);
    route_all_s += seconds_since(t);

    router::ClosedRouter router = built;
    t = Clock::now();
    const auto geometry = materialize_all(router, scope, obstacles);
    const double took = seconds_since(t);
    materialize_s += took;
    // Only the materialising counts as the iteration's time. x_route_all is the ratio of the two
    // totals, so 12 ms against 10 ms reads 1.2, right at the goal.
    state.SetIterationTime(took);
    // Reset each iteration so the counter reports one run's edges and not a sum over runs.
    edges = 0;
    for (const auto& [id, g] : geometry) edges += g.edges.size();
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["wires"] = static_cast<double>(scope.wires.size());
  state.counters["edges"] = static_cast<double>(edges);
  state.counters["route_all_ms"] = route_all_s / n * 1e3;
  state.counters["x_route_all"] = materialize_s / route_all_s;
  state.counters["goal_x"] = 1.2;
}
BENCHMARK(BM_MaterializeAllWires)->Arg(25)->Arg(50)->UseManualTime()->Unit(benchmark::kMillisecond);

// The baseline: the sweep with an ordered map of open rows and an ordered
// map of sites holding ordered sets, as the rule is first written down.
std::vector<std::vector<Crossing>> ordered_map_sweep(const std::vector<HorizontalSegment>& hs,
                                                     const std::vector<VerticalSegment>& vs, std::size_t count) {
  // Kinds order the events that share an x: 0 opens a horizontal, 1 is a vertical and 2 closes a
  // horizontal. A horizontal that starts or ends at a vertical's x is therefore still open when
  // the vertical is checked, and the strict test below drops such touching ends.
  struct Event {
    std::int32_t at;
    std::uint8_t kind;
    std::size_t index;
  };
  std::vector<Event> events;
  for (std::size_t i = 0; i < hs.size(); ++i) {
    events.push_back({hs[i].x_from, 0, i});
    events.push_back({hs[i].x_to, 2, i});
  }
  for (std::size_t j = 0; j < vs.size(); ++j) events.push_back({vs[j].x, 1, j});
  std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) {
    return a.at != b.at ? a.at < b.at : a.kind != b.kind ? a.kind < b.kind : a.index < b.index;
  });
  // Open holds the open horizontals by row y. Sites gather, for each crossing point (x, y), the
  // horizontal routes and the vertical routes that cross there.
  std::map<std::int32_t, std::vector<std::size_t>> open;
  std::map<std::pair<std::int32_t, std::int32_t>, std::pair<std::set<std::uint64_t>, std::set<std::uint64_t>>> sites;
  for (const Event& e : events) {
    if (e.kind == 0) {
      open[hs[e.index].y].push_back(e.index);
    } else if (e.kind == 2) {
      auto& list = open[hs[e.index].y];
      for (std::size_t k = 0; k < list.size(); ++k) {
        if (list[k] == e.index) {
          // Swap-and-pop, since order within a row does not matter; an emptied row is erased so
          // the range scan below visits only rows that have open segments.
          list[k] = list.back();
          list.pop_back();
          break;
        }
      }
      if (list.empty()) open.erase(hs[e.index].y);
    } else {
      const VerticalSegment& v = vs[e.index];
      // Only rows strictly between the vertical's ends are scanned: upper_bound skips y_from and
      // the loop stops before y_to, so a vertical that ends on a row does not cross it.
      for (auto it = open.upper_bound(v.y_from); it != open.end() && it->first < v.y_to; ++it) {
        for (const std::size_t i : it->second) {
          // The vertical must lie strictly inside the horizontal's span, and segments of the same
          // route are skipped.
          if (hs[i].x_from < v.x && v.x < hs[i].x_to && hs[i].route != v.route) {
            auto& site = sites[{v.x, it->first}];
            site.first.insert(hs[i].route);
            site.second.insert(v.route);
          }
        }
      }
    }
  }
  std::vector<std::vector<Crossing>> out(count);
  for (const auto& [at, site] : sites) {
    const doc::GridPoint pos{at.first, at.second};
    // When a site has one horizontal and one vertical route, and the horizontal has the higher
    // number, the hop goes on the horizontal route. Horizontal 7 over vertical 3 gives route 7 a
    // Horizontal crossing, while horizontal 3 over vertical 7 gives route 7 a Vertical one. Any
    // other site marks every vertical route there Vertical.
    if (site.first.size() == 1 && site.second.size() == 1 && *site.first.begin() > *site.second.begin()) {
      out[*site.first.begin()].push_back({pos, editor::presentation::Orientation::Horizontal});
    } else {
      for (const std::uint64_t r : site.second) out[r].push_back({pos, editor::presentation::Orientation::Vertical});
    }
  }
  return out;
}

// Goal: under 2 ms for the routed 50 x 50 sample.
void BM_ComputeCrossings(benchmark::State& state) {
  const bench_sample::Scope scope = bench_sample::make_scope(static_cast<int>(state.range(0)));
  router::RouterNGBuilder b = scope.builder;
  router::ClosedRouter router = std::move(b).build_closed();
  const editor::widget::Obstacles obstacles(scope.builder.blocks);
  // Setup is untimed: the wires are materialised once and split into segments that every iteration
  // reuses.
  const auto geometry = materialize_all(router, scope, obstacles);
  std::vector<doc::RouteId> ids;
  for (std::size_t i = 0; i < scope.wires.size(); ++i) ids.push_back(doc::RouteId{static_cast<std::uint32_t>(i + 1)});
  const editor::widget::RouteSegments segments = editor::widget::route_segments(ids, geometry);

  std::vector<std::vector<Crossing>> lists;
  double baseline_s = 0;
  for (auto _ : state) {
    const Clock::time_point t = Clock::now();
    // Only compute_crossings sets the iteration time. The baseline is timed separately, and any
    // difference between the two results stops the run with an error.
    lists = editor::widget::compute_crossings(segments.horizontals, segments.verticals, ids.size());
    const double took = seconds_since(t);
    state.SetIterationTime(took);
    const Clock::time_point u = Clock::now();
    const auto baseline = ordered_map_sweep(segments.horizontals, segments.verticals, ids.size());
    baseline_s += seconds_since(u);
    if (baseline != lists) state.SkipWithError("the sweeps disagree");
  }
  // Counted from the last iteration's lists.
  std::size_t horizontal_hops = 0;
  std::size_t vertical_hops = 0;
  for (const auto& list : lists) {
    for (const Crossing& c : list) {
      ++(c.orientation == editor::presentation::Orientation::Horizontal ? horizontal_hops : vertical_hops);
    }
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["horizontals"] = static_cast<double>(segments.horizontals.size());
  state.counters["verticals"] = static_cast<double>(segments.verticals.size());
  state.counters["hops_h"] = static_cast<double>(horizontal_hops);
  state.counters["hops_v"] = static_cast<double>(vertical_hops);
  state.counters["ordered_map_ms"] = baseline_s / n * 1e3;
  state.counters["goal_ms"] = 2.0;
}
BENCHMARK(BM_ComputeCrossings)->Arg(50)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
