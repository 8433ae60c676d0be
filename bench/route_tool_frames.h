#pragma once
// Route-tool frames timed beside a bare router build over the same lattice,
// so every benchmark that reports the frame measures the same two things.

#include <cstdint>
#include <optional>
#include <vector>

#include <benchmark/benchmark.h>

#include "editor/widget/drawing.h"
#include "router/point.h"

namespace quernel::bench {

struct RouteToolTimes {
  double frame = 0.0;  // seconds over all iterations
  double bare = 0.0;
  double moved = 0.0;  // frames whose points differ from the frame before
};

// `now()` gives seconds on the caller's clock. Each frame's time is also
// the iteration's manual time. A frame keeps the router for the next one
// with the same points; given `other` (a view of the same scope over a
// presentation of its own), `moved` times frames there whose second point
// moves by a cell each time, which build again.
template <class Now>
RouteToolTimes time_route_tool_frames(benchmark::State& state, const editor::widget::Drawing& view, Now now,
                                      const editor::widget::Drawing* other = nullptr) {
  const std::vector<router::Point> extra = {router::point(4, 4), router::point(360, 360)};
  std::vector<router::Point> lattice = view.wire_lattice_points();
  lattice.insert(lattice.end(), extra.begin(), extra.end());
  RouteToolTimes times;
  std::int32_t step = 0;
  for (auto _ : state) {
    double start = now();
    benchmark::DoNotOptimize(view.scratch_closed_router(extra));
    const double took = now() - start;
    state.SetIterationTime(took);
    times.frame += took;
    start = now();
    benchmark::DoNotOptimize(view.build_router_within(std::nullopt, {}, lattice));
    times.bare += now() - start;
    if (other == nullptr) continue;
    const std::vector<router::Point> moved = {router::point(4, 4), router::point(361 + step++ % 2, 360)};
    start = now();
    benchmark::DoNotOptimize(other->scratch_closed_router(moved));
    times.moved += now() - start;
  }
  return times;
}

}  // namespace quernel::bench
