#pragma once
// The named procedures a runner starts: timings of the interactive wire
// paths on generated grids, fingerprints of the routed geometry, and a
// diagnosis of moving boundary ports. Each builds the editing sessions it
// drives, prints its lines and drops the sessions; none changes anything
// else.

#include <chrono>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "doc/document.h"
#include "editor/procedures/procedure.h"

namespace quernel::editor::procedures {

struct Procedure {
  std::string_view name;
  std::string_view summary;
  Outcome (*run)(const Print& print);
};

// The six, in the order a full run takes them.
std::span<const Procedure> catalog();

// The procedure of that name, or null.
const Procedure* find_procedure(std::string_view name);

// "grid-load": the wire refresh of a freshly lowered 10 x 10 grid; stops
// when it takes 12 s or more. Then the mean of warm refreshes.
[[nodiscard]] Outcome grid_load(const Print& print);

// "drag-preview": the mean of five drag-preview frames of one block of a
// 25 x 25 grid, after two untimed ones; then the first of those alone.
[[nodiscard]] Outcome drag_preview(const Print& print);

// "route-tool": the route tool's scratch router on a 25 x 25 grid, as many
// frames as BENCH_FRAMES says (bench_frames.h); then the first frame alone.
[[nodiscard]] Outcome route_tool(const Print& print);
// The same for a given number of frames.
[[nodiscard]] Outcome route_tool_frames(std::uint32_t frames, const Print& print);
// Its line: the mean frame time, or "n/a" when no frame was timed.
std::string route_tool_line(std::chrono::nanoseconds elapsed, std::uint32_t frames);

// "region-lattice": on a 50 x 50 grid, the whole-scope router, the
// raising of one block and a router limited to a region; then the mean of
// each warm.
[[nodiscard]] Outcome region_lattice(const Print& print);

// "fingerprints": the routed-geometry fingerprints of a 10 x 10 grid and
// of the sample document (demo.h).
[[nodiscard]] Outcome fingerprint_report(const Print& print);

// "port-move": each boundary port of the sample moved in one gesture of
// its own; a line for every port whose move changes the fingerprints a
// fresh load gives.
[[nodiscard]] Outcome port_move(const Print& print);
// The same over the boundary ports of any document's top block.
[[nodiscard]] Outcome port_move_over(const doc::Document& document, const Print& print);

}  // namespace quernel::editor::procedures
