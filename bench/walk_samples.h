#pragma once
// What the benchmarks of walks over the big samples share: the n x n scale
// sample settled or as built (made once each), the quantiles they report,
// and the allocator kept sorted between timed steps.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <utility>
#include <vector>

#include <benchmark/benchmark.h>

#include "base/assert.h"
#include "doc/document.h"
#include "doc/fixtures/scale.h"
#include "editor/session/scene.h"
#include "editor/session/scene_builders.h"
#include "editor/widget/solve/settle_corners.h"
#include "first_frame.h"

namespace quernel::bench_sample {

// What the refreshes of a walk are held to: a median under 1 ms and a 90th
// percentile under 5 ms.
inline constexpr double REFRESH_GOAL_MEDIAN_MS = 1;
inline constexpr double REFRESH_GOAL_P90_MS = 5;

// The n x n sample, settled or as built; made once each.
inline const doc::Document& walk_sample(std::int64_t n, bool settled) {
  static std::map<std::pair<std::int64_t, bool>, doc::Document> made;
  const auto key = std::pair(n, settled);
  if (const auto it = made.find(key); it != made.end()) return it->second;
  auto grid = doc::fixtures::scale::build_scale(static_cast<std::uint64_t>(n));
  QUERNEL_ASSERT(grid.has_value(), "the sample fits 32-bit ids");
  doc::Document document = std::move(*grid);
  if (settled) {
    auto done = editor::widget::settle_corners(std::move(document));
    QUERNEL_ASSERT(done.has_value(), "the sample settles");
    document = std::move(*done);
  }
  return made.emplace(key, std::move(document)).first->second;
}

// A session over the sample, opened in a walk's child, which keeps the
// memory it frees for its next allocations, as a host that has run a while.
inline editor::session::Scene walk_session(const doc::Document& document) {
  keep_freed_memory();
  auto opened = editor::session::lowered_scene(document);
  QUERNEL_ASSERT(opened.has_value(), "the sample opens");
  return std::move(*opened);
}

// What an index or a geometry dropped frees waits in the allocator's
// unsorted list, which later requests sort ten thousand chunks at a time:
// sorted here, untimed, rather than in the step timed next. Each request
// of a size no free chunk fits sorts one such turn.
inline void sort_freed_chunks() {
  for (std::size_t k = 0; k < 64; ++k) {
    void* chunk = std::malloc(4096 + 16 * k);
    benchmark::DoNotOptimize(chunk);
    std::free(chunk);
  }
}

// The q-quantile (0.5: the median) of the figures, nearest rank; 0 when
// there are none.
inline double quantile(std::vector<double> ms, double q) {
  if (ms.empty()) return 0;
  std::ranges::sort(ms);
  const auto at = static_cast<std::size_t>(q * static_cast<double>(ms.size() - 1) + 0.5);
  return ms[std::min(at, ms.size() - 1)];
}

}  // namespace quernel::bench_sample
