// A long run of pin drags on one block, as a user rearranges its pins: on
// the 6 x 6 sample 500 drags and on the 50 x 50 sample 1,500, each of a
// random pin of the block's to a random slot (one of four on either side,
// about half of them held by another pin), its last frame drawn, then the
// release committed, the refresh after it and the scope drawn. Each case
// runs in a child process of its own.
// Reported: the median of the first 100 drags that moved their pin and of
// the last 100 (frame, commit, refresh and draw together), their ratio, and the most corners
// any wire of the block stores at the end.
// Goals: the last 100 cost at most 1.5x the first 100, and no wire of the
// block stores more than 12 corners.
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include "base/assert.h"
#include "doc/pin_slot.h"
#include "editor/session/scene.h"
#include "editor/session/scene_builders.h"
#include "editor/session/testing/random_picks.h"
#include "first_frame.h"
#include "measuring_child.h"
#include "walk_samples.h"

namespace {

using namespace quernel;

constexpr int COUNTED = 100;
constexpr double GOAL_RATIO = 1.5;
constexpr std::size_t GOAL_CORNERS = 12;
constexpr unsigned CHILD_SECONDS = 600;

struct Figures {
  double first_ms = 0;
  double last_ms = 0;
  double most_corners = 0;
};

Figures measure(std::int64_t side, int drags) {
  alarm(CHILD_SECONDS);
  editor::session::Scene scene = bench_sample::walk_session(bench_sample::walk_sample(side, true));
  bench_sample::FirstFrame first(scene, [] {});
  first.painted();
  const auto middle = static_cast<std::uint32_t>(side / 2);
  const doc::BlockId block{2 + middle * static_cast<std::uint32_t>(side) + middle};
  std::vector<doc::PinId> pins;
  for (const auto& [id, pin] : scene.document.content().pins)
    if (pin->owner == block) pins.push_back(id);
  QUERNEL_ASSERT(!pins.empty(), "the dragged block has pins");
  editor::testing::RandomPicks picks(7);
  std::vector<double> ms;
  for (int k = 0; k < drags; ++k) {
    const doc::PinId pin = picks.one_of(pins);
    const doc::PinSlot slot{picks.pick(2) == 0 ? doc::PinSide::West : doc::PinSide::East,
                            static_cast<std::uint32_t>(picks.pick(4))};
    const doc::DocStamp was = scene.document.stamp();
    const auto start = bench_sample::Clock::now();
    {
      editor::widget::Drawing d = scene.drawing();
      (void)d.suppose_pin_drag(pin, slot);
    }
    (void)scene.commit([&](editor::widget::Drawing& d) { d.move_pin_snapped(pin, slot); });
    const double committed = bench_sample::ms_since(start);
    const double drawn = bench_sample::later_frame_ms(scene, first);
    // A drop onto the slot the pin holds moves nothing: not counted.
    if (scene.document.stamp() != was) ms.push_back(committed + drawn);
  }
  Figures out;
  QUERNEL_ASSERT(ms.size() >= 2 * COUNTED, "enough drags move their pin");
  out.first_ms = bench_sample::quantile({ms.begin(), ms.begin() + COUNTED}, 0.5);
  out.last_ms = bench_sample::quantile({ms.end() - COUNTED, ms.end()}, 0.5);
  for (const auto& [id, route] : scene.document.content().routes) {
    const doc::Pin* from = scene.document.pin(route->from);
    const doc::Pin* to = scene.document.pin(route->to);
    if ((from != nullptr && from->owner == block) || (to != nullptr && to->owner == block))
      out.most_corners = std::max(out.most_corners, static_cast<double>(route->waypoints.size()));
  }
  return out;
}

void BM_PinDragSession(benchmark::State& state) {
  const std::int64_t side = state.range(0);
  const int drags = static_cast<int>(state.range(1));
  const Figures f = bench_sample::figures_in_child(state, [&] { return measure(side, drags); },
                                                   [](const Figures& x) { return x.last_ms; });
  const double ratio = f.first_ms > 0 ? f.last_ms / f.first_ms : 0;
  state.counters["first_100_ms"] = f.first_ms;
  state.counters["last_100_ms"] = f.last_ms;
  state.counters["ratio"] = ratio;
  state.counters["most_corners"] = f.most_corners;
  const bool met = f.first_ms > 0 && ratio <= GOAL_RATIO && f.most_corners <= static_cast<double>(GOAL_CORNERS);
  state.SetLabel(fmt::format("{}x{} settled; goal: last_100_ms <= {}x first_100_ms, most_corners <= {}: {}", side,
                             side, GOAL_RATIO, GOAL_CORNERS, met ? "met" : "MISSED"));
}
BENCHMARK(BM_PinDragSession)
    ->ArgNames({"side", "drags"})
    ->Args({6, 500})
    ->Args({50, 1500})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
