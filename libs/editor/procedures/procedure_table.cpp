/*
 * Rebuilds the main job's table of figures from the lines the procedures printed. For each entry
 * of TIMED, warm_row finds the warm line, reads the call or frame count after its duration and
 * hands back the warm milliseconds. first_row needs those milliseconds to derive a goal of twice
 * the warm figure, so each pair is built warm first but pushed first row first. Two check rows
 * follow, the printed fingerprints against PINNED_FINGERPRINTS and the port-move lines, and
 * table_text pads each column to its widest cell before adding a footnote with the load average.
 */
#include "editor/procedures/procedure_table.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <chrono>
#include <cstdint>
#include <optional>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "editor/procedures/duration_text.h"
#include "editor/procedures/figure_lines.h"
#include "editor/procedures/pinned_fingerprints.h"

namespace quernel::editor::procedures {
namespace {

// How a warm line says how many calls its mean stands for.
enum class Count {
  MeanOfCalls,  // " (mean of N calls)" after the duration
  Frames,       // " (N frames)" after the duration
  DragFrames,   // nothing: the drag preview's fixed count
};

// One timed operation: its names in the table, the line openings searched for its first and warm
// figures, and how its warm count is read.
struct Timed {
  std::string_view figure;
  std::string_view what;
  std::string_view first_opening;
  std::string_view warm_opening;
  Count count;
  // The warm goal; the benchmarks measure the same warm calls.
  double warm_goal_ms;
  // The first call's goal where twice the warm figure says nothing: a
  // drag's later frames, asked from the same geometry, replay what the
  // first solved, and the route tool's reuse the router its first built.
  std::optional<double> first_goal_ms = std::nullopt;
};

// One frame at 60 Hz.
constexpr double FRAME_MS = 1000.0 / 60.0;

// Frame times are held to a quarter of a 60 Hz frame, the router figures
// to the router's goals.
constexpr Timed TIMED[] = {
    {"10x10 load", "open a 10x10 sheet and lay its 310 wires", GRID_LOAD_LINE, GRID_LOAD_WARM_LINE,
     Count::MeanOfCalls, 4.0},
    {"25x25 drag frame", "a frame dragging a block; repeats of its offset replay the first", DRAG_FIRST_FRAME_LINE, DRAG_FRAME_LINE,
     Count::DragFrames, 4.0, FRAME_MS},
    {"25x25 route-tool frame", "one route-tool frame: a router for the sheet", ROUTE_TOOL_FIRST_FRAME_LINE,
     ROUTE_TOOL_FRAME_LINE, Count::Frames, 2.6, FRAME_MS},
    {"50x50 sheet router", "build a router around every block", WHOLE_SHEET_LINE, WHOLE_SHEET_WARM_LINE,
     Count::MeanOfCalls, 10.0},
    {"50x50 raise one block", "find the wires a dragged block disturbs", RAISE_LINE, RAISE_WARM_LINE,
     Count::MeanOfCalls, 1.0},
    {"50x50 region router", "build a router for a 3x3 region of blocks", REGION_LINE, REGION_WARM_LINE,
     Count::MeanOfCalls, 1.0},
};

// A duration read just after a line's opening, and the text that followed it, which on a warm line
// holds the count.
struct Reading {
  std::chrono::nanoseconds took;
  std::string_view rest;
};

// The first line that opens so and goes on with a duration.
std::optional<Reading> find_timed(std::span<const std::string> lines, std::string_view opening) {
  // A line with the right opening but no readable duration is passed over, so a later line can
  // still match.
  for (const std::string& line : lines) {
    const std::string_view text = line;
    if (!text.starts_with(opening)) continue;
    if (const auto read = read_duration_text(text.substr(opening.size())))
      return Reading{read->value, read->rest};
  }
  return std::nullopt;
}

// A whole number of at least 1 between `before` and `after` at the start
// of the text.
std::optional<std::uint32_t> count_between(std::string_view text, std::string_view before, std::string_view after) {
  // With before " (mean of " and after " calls)", the text " (mean of 5 calls)" gives 5, while "
  // (mean of 0 calls)" and " (mean of calls)" give nothing.
  if (!text.starts_with(before)) return std::nullopt;
  text.remove_prefix(before.size());
  std::uint32_t n = 0;
  // from_chars skips no blanks, takes no sign for an unsigned type and reports a value above the
  // uint32 range as an error, so all of these read as no count.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), n);
  if (error != std::errc{} || n == 0) return std::nullopt;
  // Only the text right after the digits is checked; whatever follows `after` is ignored.
  if (!std::string_view(end, text.data() + text.size()).starts_with(after)) return std::nullopt;
  return n;
}

// Counted in double so sub-millisecond figures keep their fraction: 900 µs gives 0.9.
double milliseconds(std::chrono::nanoseconds d) { return std::chrono::duration<double, std::milli>(d).count(); }

// Always three decimals: 0.9 prints as "0.900 ms".
std::string ms_text(double ms) { return fmt::format("{:.3f} ms", ms); }

// Strictly under, so a figure equal to its goal is missed: 4.0 ms against a 4 ms goal misses.
Verdict judged(double ms, double goal_ms) { return ms < goal_ms ? Verdict::Met : Verdict::Missed; }

// The warm row, and the warm figure in milliseconds when it was printed.
std::pair<TableRow, std::optional<double>> warm_row(const Timed& t, std::span<const std::string> lines) {
  const bool frames = t.count != Count::MeanOfCalls;
  // Every row starts as not printed; {:g} drops trailing zeros, so a 4.0 goal reads "< 4 ms" and
  // 2.6 reads "< 2.6 ms".
  TableRow row{std::string(t.figure), "", std::string(t.what), fmt::format("< {:g} ms", t.warm_goal_ms),
               "not printed", Verdict::NotPrinted};
  const auto found = find_timed(lines, t.warm_opening);
  std::optional<std::uint32_t> n;
  if (found) {
    switch (t.count) {
      case Count::MeanOfCalls: n = count_between(found->rest, " (mean of ", " calls)"); break;
      case Count::Frames: n = count_between(found->rest, " (", " frames)"); break;
      // The drag preview's warm line carries no count, so once that line is found its count is
      // DRAG_TIMED_FRAMES.
      case Count::DragFrames: n = DRAG_TIMED_FRAMES; break;
    }
  }
  // A missing line and an unreadable count both leave the row not printed and give no warm figure,
  // which leaves the first row without a derived goal.
  if (!n) {
    row.kind = frames ? "warm frames" : "warm calls";
    return {row, std::nullopt};
  }
  row.kind = fmt::format("warm, mean of {} {}", *n, frames ? "frames" : "calls");
  // n is set only inside the found branch, so found is engaged here.
  const double ms = milliseconds(found->took);
  row.measured = ms_text(ms);
  row.verdict = judged(ms, t.warm_goal_ms);
  return {row, ms};
}

TableRow first_row(const Timed& t, std::span<const std::string> lines, std::optional<double> warm_ms) {
  const bool frames = t.count != Count::MeanOfCalls;
  TableRow row{std::string(t.figure), frames ? "first frame" : "first call", std::string(t.what),
               fmt::format("< {:g}x warm", FIRST_CALL_FACTOR), "not printed", Verdict::NotPrinted};
  // {:.1f} rounds FRAME_MS, 16.666..., to "< 16.7 ms", while the verdict uses the unrounded value.
  if (t.first_goal_ms) row.goal = fmt::format("< {:.1f} ms", *t.first_goal_ms);
  const auto found = find_timed(lines, t.first_opening);
  if (!found) return row;
  // From here the row shows its measurement, even when it ends with no verdict for want of a warm
  // figure.
  const double ms = milliseconds(found->took);
  row.measured = ms_text(ms);
  if (t.first_goal_ms) {
    row.verdict = judged(ms, *t.first_goal_ms);
    return row;
  }
  // Without the warm figure there is nothing to hold it to.
  if (!warm_ms) return row;
  // A 3 ms warm figure gives a 6 ms goal, shown as "< 2x warm = 6.000 ms"; a 5 ms first call meets
  // it, and a 6 ms one misses.
  const double goal = FIRST_CALL_FACTOR * *warm_ms;
  row.goal = fmt::format("< {:g}x warm = {}", FIRST_CALL_FACTOR, ms_text(goal));
  row.verdict = judged(ms, goal);
  return row;
}

// "<sheet> routed-geometry fingerprint: 0x<hex> (<n> edges)".
std::optional<Fingerprint> printed_fingerprint(std::span<const std::string> lines, std::string_view sheet) {
  // Looks for the sheet name directly followed by FINGERPRINT_LINE, then a 0x-prefixed hex hash
  // and the edge count. A line that breaks off anywhere is skipped rather than ending the search,
  // so a later well-formed line for the same sheet can still match.
  for (const std::string& line : lines) {
    std::string_view text = line;
    if (!text.starts_with(sheet) || !text.substr(sheet.size()).starts_with(FINGERPRINT_LINE)) continue;
    text.remove_prefix(sheet.size() + FINGERPRINT_LINE.size());
    if (!text.starts_with("0x")) continue;
    text.remove_prefix(2);
    Fingerprint printed;
    // from_chars in base 16 does not take a 0x prefix itself, hence its removal above; a hash
    // beyond 64 bits is an error.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), printed.hash, 16);
    if (error != std::errc{}) continue;
    // count_between rejects zero, so a printed count of 0 edges makes the line unreadable.
    const auto edges = count_between(std::string_view(end, text.data() + text.size()), " (", " edges)");
    if (!edges) continue;
    printed.count = *edges;
    return printed;
  }
  return std::nullopt;
}

TableRow fingerprint_row(std::span<const std::string> lines) {
  TableRow row{"wire fingerprints", "", "one number for all wires of a sheet", "as the tests pin", "not printed",
               Verdict::NotPrinted};
  std::size_t printed = 0;
  std::vector<std::string_view> differing;
  // A pinned sheet counts as printed once its line is found; it differs if its hash or its edge
  // count differs.
  for (const PinnedFingerprint& pinned : PINNED_FINGERPRINTS) {
    const auto found = printed_fingerprint(lines, pinned.sheet);
    if (!found) continue;
    ++printed;
    if (*found != pinned.fingerprint) differing.push_back(pinned.sheet);
  }
  const std::size_t pinned = std::size(PINNED_FINGERPRINTS);
  // No sheet printed leaves the row not printed. With some printed but not all, the row still
  // shows a count but is missed: one of two gives "1 of 2 as pinned".
  if (printed == 0) return row;
  row.measured = fmt::format("{} of {} as pinned", printed - differing.size(), pinned);
  if (!differing.empty()) row.measured += fmt::format(" (differing: {})", fmt::join(differing, ", "));
  row.verdict = printed == pinned && differing.empty() ? Verdict::Met : Verdict::Missed;
  return row;
}

TableRow port_row(std::span<const std::string> lines) {
  TableRow row{"port moves", "", "wires after a port move vs a full refresh", "equal for every port", "not printed",
               Verdict::NotPrinted};
  std::optional<std::uint32_t> ports;
  std::size_t unequal = 0;
  for (const std::string& line : lines) {
    const std::string_view text = line;
    // Only the first line that reads as PORTS_LINE, a count and " ports" fixes the total; a count
    // of zero reads as none.
    if (!ports) ports = count_between(text, PORTS_LINE, " ports");
    // Only the ports whose move changed the wires print a line; each says
    // whether the incremental refresh matched the full one.
    if (text.starts_with("port ") && text.find(" incr==full? ") != std::string_view::npos &&
        (text.find("edges incr==full? false") != std::string_view::npos ||
         text.find("crossings incr==full? false") != std::string_view::npos))
      ++unequal;
  }
  // Without the count line the row stays not printed, even if port lines were seen.
  if (!ports) return row;
  // min keeps the subtraction from wrapping when more unequal lines appear than ports were
  // counted; 5 ports with one unequal line gives "4 of 5 equal".
  row.measured = fmt::format("{} of {} equal", *ports - std::min<std::size_t>(unequal, *ports), *ports);
  row.verdict = unequal == 0 ? Verdict::Met : Verdict::Missed;
  return row;
}

// A miss is shown in capitals; the last return covers a value outside the enumerators.
std::string_view verdict_text(Verdict v) {
  switch (v) {
    case Verdict::Met: return "met";
    case Verdict::Missed: return "MISSED";
    case Verdict::NotPrinted: return "-";
  }
  return "-";
}

}  // namespace

// Only Met counts, so missed and not printed rows both count against the total.
std::size_t ProcedureTable::goals_met() const {
  return static_cast<std::size_t>(
      std::count_if(rows.begin(), rows.end(), [](const TableRow& r) { return r.verdict == Verdict::Met; }));
}

// Always 14 rows, whatever lines are present: first then warm for each of the six TIMED entries,
// then the fingerprint and port rows.
ProcedureTable procedure_table(std::span<const std::string> lines) {
  ProcedureTable table;
  for (const Timed& t : TIMED) {
    // Warm first, because its figure feeds the first row's goal.
    auto [warm, warm_ms] = warm_row(t, lines);
    table.rows.push_back(first_row(t, lines, warm_ms));
    table.rows.push_back(std::move(warm));
  }
  table.rows.push_back(fingerprint_row(lines));
  table.rows.push_back(port_row(lines));
  return table;
}

std::string table_text(const ProcedureTable& table, std::string_view load_average) {
  using Cells = std::array<std::string_view, 6>;
  // The header joins the rows when widths are measured, so a column is never narrower than its
  // title.
  std::vector<Cells> cells{{"figure", "kind", "what it measures", "goal", "measured", "result"}};
  for (const TableRow& r : table.rows)
    cells.push_back({r.figure, r.kind, r.what, r.goal, r.measured, verdict_text(r.verdict)});
  std::array<std::size_t, 6> widths{};
  for (const Cells& row : cells)
    for (std::size_t i = 0; i < row.size(); ++i) widths[i] = std::max(widths[i], row[i].size());

  std::string text;
  for (const Cells& row : cells) {
    std::string line = "  ";
    // Each cell after the first follows two blanks and is left-aligned to its column's widest
    // cell, so every row's cells start where the header's do.
    for (std::size_t i = 0; i < row.size(); ++i) line += fmt::format("{}{:<{}}", i == 0 ? "" : "  ", row[i], widths[i]);
    // Trims the padding after the last cell, so no line ends in blanks.
    line.erase(line.find_last_not_of(' ') + 1);
    text += line + '\n';
  }
  // An empty load average is shown as "not known".
  text += fmt::format(
      "  (load average {} over 1, 5 and 15 minutes, read after the procedures; a first call or frame is the\n"
      "   operation's first in the procedure's fresh process, a warm figure the mean of the calls or frames\n"
      "   counted beside it, taken after that first one)\n",
      load_average.empty() ? std::string_view("not known") : load_average);
  return text;
}

// Reads "goals met: 14 of 14" when every row is met.
std::string goals_met_text(const ProcedureTable& table) {
  return fmt::format("goals met: {} of {}", table.goals_met(), table.rows.size());
}

}  // namespace quernel::editor::procedures
