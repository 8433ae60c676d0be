#pragma once
// The openings of the lines that carry the procedures' figures, shared by
// the procedures that print them and the table that reads them back
// (procedure_table.h). Each timed opening is followed by a duration
// (duration_text.h). Beside each timing the procedures print the other
// kind where they can take it: a warm figure after a first call, or the
// first frame before the mean of later ones.

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

namespace quernel::editor::procedures {

inline constexpr std::string_view GRID_LOAD_LINE = "scale 10x10 closed load took ";
inline constexpr std::string_view GRID_LOAD_WARM_LINE = "scale 10x10 closed load, warm: ";
inline constexpr std::string_view DRAG_FRAME_LINE = "N=25 drag-preview frame time: ";
inline constexpr std::string_view DRAG_FIRST_FRAME_LINE = "N=25 drag-preview first frame: ";
inline constexpr std::string_view ROUTE_TOOL_FRAME_LINE = "N=25 RouteTool preview frame (scratch_closed_router): ";
inline constexpr std::string_view ROUTE_TOOL_FIRST_FRAME_LINE = "N=25 RouteTool preview first frame: ";
inline constexpr std::string_view WHOLE_SHEET_LINE = "==== whole sheet: ";
inline constexpr std::string_view WHOLE_SHEET_WARM_LINE = "==== whole sheet, warm: ";
inline constexpr std::string_view RAISE_LINE = "==== raising one block: ";
inline constexpr std::string_view RAISE_WARM_LINE = "==== raising one block, warm: ";
inline constexpr std::string_view REGION_LINE = "==== 3\u00d73 region:  ";
inline constexpr std::string_view REGION_WARM_LINE = "==== 3\u00d73 region, warm: ";
inline constexpr std::string_view FINGERPRINT_LINE = " routed-geometry fingerprint: ";
inline constexpr std::string_view PORTS_LINE = "the sheet has ";

// How many calls a warm figure averages, after the untimed or first one.
inline constexpr int WARM_CALLS = 5;

// A drag-preview's frames: untimed ones (the first of them timed on its
// own), then the ones averaged.
inline constexpr int DRAG_WARM_UP_FRAMES = 2;
inline constexpr int DRAG_TIMED_FRAMES = 5;

// The route tool's untimed frames before the ones BENCH_FRAMES counts.
inline constexpr int ROUTE_TOOL_WARM_UP_FRAMES = 2;

// "<opening><mean> (mean of <calls> calls)\n": a warm figure.
std::string warm_line(std::string_view opening, std::chrono::nanoseconds total, int calls);

// "<opening><took>\n": one call or frame.
std::string timed_line(std::string_view opening, std::chrono::nanoseconds took);

// "<sheet> routed-geometry fingerprint: 0x<16 hex digits> (<edges> edges)\n".
std::string fingerprint_line(std::string_view sheet, std::uint64_t hash, std::uint64_t edges);

}  // namespace quernel::editor::procedures
