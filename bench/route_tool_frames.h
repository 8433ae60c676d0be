#pragma once
// Route-tool frames timed beside a bare router build over the same lattice,
// so every benchmark that reports the frame measures the same two things.

#include <optional>
#include <vector>

#include <benchmark/benchmark.h>

#include "editor/widget/drawing.h"
#include "router/point.h"

namespace quernel::bench {

struct RouteToolTimes {
  double frame = 0.0;  // seconds over all iterations
  double bare = 0.0;
};

// `now()` gives seconds on the caller's clock. Each frame's time is also
// the iteration's manual time.
template <class Now>
RouteToolTimes time_route_tool_frames(benchmark::State& state, const editor::widget::Drawing& view, Now now) {
  const std::vector<router::Point> extra = {router::point(4, 4), router::point(360, 360)};
  std::vector<router::Point> lattice = view.wire_lattice_points();
  lattice.insert(lattice.end(), extra.begin(), extra.end());
  RouteToolTimes times;
  for (auto _ : state) {
    double start = now();
    benchmark::DoNotOptimize(view.scratch_closed_router(extra));
    const double took = now() - start;
    state.SetIterationTime(took);
    times.frame += took;
    start = now();
    benchmark::DoNotOptimize(view.build_router_within(std::nullopt, {}, lattice));
    times.bare += now() - start;
  }
  return times;
}

}  // namespace quernel::bench
