// "grid-load": how long a freshly lowered 10 x 10 grid takes to lay every
// wire, with a tripwire far above today's figures for a load that fell
// back to building a router per wire. The first load in the process is
// the Part's figure; the same load repeated on fresh caches is the warm
// one, which the benchmarks measure too.

#include <chrono>
#include <utility>

#include <fmt/format.h>

#include "doc/doc_index.h"
#include "doc/fixtures/scale.h"
#include "editor/presentation/presentation.h"
#include "editor/procedures/catalog.h"
#include "editor/procedures/duration_text.h"
#include "editor/procedures/figure_lines.h"
#include "editor/procedures/scene_queries.h"
#include "editor/procedures/sessions.h"
#include "editor/procedures/stopwatch.h"
#include "editor/widget/lay/refresh_routes.h"

namespace quernel::editor::procedures {

Outcome grid_load(const Print& print) {
  using namespace std::chrono_literals;
  const auto grid = doc::fixtures::scale::build_scale(10);
  if (!grid) return std::unexpected(stop_with(grid.error()));
  auto scene = lowered(*grid);
  if (!scene) return std::unexpected(std::move(scene.error()));

  auto start = Clock::now();
  widget::refresh_routes(scene->presentation, scene->index.view(scene->document));
  const std::chrono::nanoseconds took = since(start);

  if (auto valid = assert_all_routes_valid(*scene); !valid) return valid;
  print(timed_line(GRID_LOAD_LINE, took));
  if (took >= 12s)
    return std::unexpected(Stop{fmt::format(
        "10x10 load took {} \u2014 far slower than expected; did it fall back to a rebuild-per-route path?",
        duration_text(took))});

  // Fresh caches each time, or the unchanged stamp would make the refresh
  // free.
  std::chrono::nanoseconds warm{0};
  for (int i = 0; i < WARM_CALLS; ++i) {
    doc::DocIndex index;
    presentation::Presentation fresh;
    start = Clock::now();
    widget::refresh_routes(fresh, index.view(scene->document));
    warm += since(start);
  }
  print(warm_line(GRID_LOAD_WARM_LINE, warm, WARM_CALLS));
  return {};
}

}  // namespace quernel::editor::procedures
