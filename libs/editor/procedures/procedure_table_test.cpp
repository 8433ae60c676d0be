/*
 * Tests procedure_table and table_text against lines built the way the procedures print them.
 * Figures holds one timing per figure, set so that every goal is met, and lines() turns them into
 * printed lines with their newlines stripped. Each test changes a few fields or edits those lines,
 * then reads rows back through row_of by figure and by kind prefix. Between them the tests cover
 * each goal's boundary, missing and cut-short lines, unknown lines, the fingerprint and port rows,
 * and the column layout.
 */
#include "editor/procedures/procedure_table.h"

#include <chrono>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "editor/procedures/catalog.h"
#include "editor/procedures/figure_lines.h"
#include "editor/procedures/pinned_fingerprints.h"

namespace quernel::editor::procedures {
namespace {

using std::chrono::microseconds;
using std::chrono::milliseconds;

// Puts a tail between a printed line's last character and its newline, so the line must end in
// one; a whole-sheet line gains ", 110173 nodes" just before it.
std::string followed(std::string line, std::string_view tail) {
  line.pop_back();
  return line.append(tail).append("\n");
}

// Lines as the procedures print them, one figure each; the timings of a
// run where every goal is met.
struct Figures {
  // Warm fields are means; lines() multiplies them by WARM_CALLS or the frame count, giving the
  // total that the warm line divides back down.
  milliseconds load_first{5}, load_warm{3};
  // The drag's warm figure goes out through timed_line with no count, since the table takes its
  // count from DRAG_TIMED_FRAMES.
  microseconds drag_first{5000}, drag_warm{3000};
  microseconds tool_first{1500}, tool_warm{1000};
  // Read back as "warm, mean of 5 frames"; zero makes the warm line unreadable.
  std::uint32_t tool_frames = 5;
  milliseconds sheet_first{12}, sheet_warm{7};
  microseconds raise_first{400}, raise_warm{300};
  microseconds region_first{900}, region_warm{600};
  // Taken from the pinned table, so the fingerprint row meets its goal by default.
  Fingerprint grid = PINNED_FINGERPRINTS[0].fingerprint;
  Fingerprint demo = PINNED_FINGERPRINTS[1].fingerprint;
  // A count line with no per-port lines reads as every port equal.
  std::vector<std::string> port_lines{"the sheet has 5 ports\n"};

  // The table searches every line, so the order here does not matter to it.
  std::vector<std::string> lines() const {
    std::vector<std::string> out = {
        timed_line(GRID_LOAD_LINE, load_first),
        warm_line(GRID_LOAD_WARM_LINE, load_warm * WARM_CALLS, WARM_CALLS),
        timed_line(DRAG_FRAME_LINE, drag_warm),
        timed_line(DRAG_FIRST_FRAME_LINE, drag_first),
        route_tool_line(tool_warm * tool_frames, tool_frames),
        timed_line(ROUTE_TOOL_FIRST_FRAME_LINE, tool_first),
        // The region procedure's lines go on after the duration.
        followed(timed_line(WHOLE_SHEET_LINE, sheet_first), ", 110173 nodes"),
        followed(timed_line(RAISE_LINE, raise_first), ", 9 of 7550 wires raised"),
        followed(timed_line(REGION_LINE, region_first), ", 1355 nodes"),
    };
    out.push_back(warm_line(WHOLE_SHEET_WARM_LINE, sheet_warm * WARM_CALLS, WARM_CALLS));
    out.push_back(warm_line(RAISE_WARM_LINE, raise_warm * WARM_CALLS, WARM_CALLS));
    out.push_back(warm_line(REGION_WARM_LINE, region_warm * WARM_CALLS, WARM_CALLS));
    out.push_back(fingerprint_line(GRID_SHEET, grid.hash, grid.count));
    out.push_back(fingerprint_line(DEMO_NAME, demo.hash, demo.count));
    out.insert(out.end(), port_lines.begin(), port_lines.end());
    // As the runner reads them: one line each, without its newline.
    for (std::string& line : out) line.pop_back();
    return out;
  }
};

// The kind matches by prefix, so "warm" finds "warm, mean of 5 calls" and an empty kind finds a
// check row. A miss fails the test and hands back the first row so the test can go on.
const TableRow& row_of(const ProcedureTable& table, std::string_view figure, std::string_view kind) {
  for (const TableRow& r : table.rows)
    if (r.figure == figure && r.kind.starts_with(kind)) return r;
  ADD_FAILURE() << figure << " / " << kind;
  return table.rows.front();
}

TEST(ProcedureTable, JudgesWarmFiguresByTheirGoalAndFirstCallsByTwiceTheWarm) {
  const ProcedureTable met = procedure_table(Figures{}.lines());
  ASSERT_EQ(met.rows.size(), 14u);
  EXPECT_EQ(met.goals_met(), 14u);
  EXPECT_EQ(goals_met_text(met), "goals met: 14 of 14");
  // 5 ms against twice the 3 ms warm figure, a goal of 6 ms.
  EXPECT_EQ(row_of(met, "10x10 load", "first call"),
            (TableRow{"10x10 load", "first call", "open a 10x10 sheet and lay its 310 wires", "< 2x warm = 6.000 ms",
                      "5.000 ms", Verdict::Met}));
  EXPECT_EQ(row_of(met, "10x10 load", "warm"),
            (TableRow{"10x10 load", "warm, mean of 5 calls", "open a 10x10 sheet and lay its 310 wires", "< 4 ms",
                      "3.000 ms", Verdict::Met}));
  EXPECT_EQ(row_of(met, "25x25 drag frame", "first").kind, "first frame");
  EXPECT_EQ(row_of(met, "25x25 drag frame", "warm").kind, "warm, mean of 5 frames");
  EXPECT_EQ(row_of(met, "25x25 route-tool frame", "warm").goal, "< 2.6 ms");
  // Their later frames reuse what the first built: the first is held to a
  // 60 Hz frame.
  EXPECT_EQ(row_of(met, "25x25 route-tool frame", "first").goal, "< 16.7 ms");
  EXPECT_EQ(row_of(met, "25x25 drag frame", "first").goal, "< 16.7 ms");
  // 900 µs read back through the duration text.
  EXPECT_EQ(row_of(met, "50x50 region router", "first").measured, "0.900 ms");

  // Each goal on its own side of the line: twice the warm figure is not
  // under it, a warm figure at its goal is not under it either.
  Figures run;
  // 6 ms equals twice the 3 ms warm figure, and being equal is not under.
  run.load_first = milliseconds(6);
  // 10 ms equals the sheet router's warm goal, so it misses too.
  run.sheet_warm = milliseconds(10);
  run.tool_frames = 7;
  // 16.667 ms lies just above FRAME_MS, 16.6667 ms, though the goal text rounds to 16.7.
  run.tool_first = microseconds(16'667);
  const ProcedureTable missed = procedure_table(run.lines());
  EXPECT_EQ(row_of(missed, "10x10 load", "first").verdict, Verdict::Missed);
  EXPECT_EQ(row_of(missed, "50x50 sheet router", "warm").verdict, Verdict::Missed);
  // 12 ms against twice 10 ms.
  EXPECT_EQ(row_of(missed, "50x50 sheet router", "first").verdict, Verdict::Met);
  EXPECT_EQ(row_of(missed, "25x25 route-tool frame", "warm").kind, "warm, mean of 7 frames");
  EXPECT_EQ(row_of(missed, "25x25 route-tool frame", "first").verdict, Verdict::Missed);
  // Three misses, the load's first call, the sheet router's warm call and the route tool's first
  // frame, leave 11 of 14.
  EXPECT_EQ(missed.goals_met(), 11u);
}

TEST(ProcedureTable, AFigureNotPrintedMeetsNoGoal) {
  Figures run;
  // With no frames the route tool's warm line has no duration, so that row is not printed.
  run.tool_frames = 0;  // "n/a (0 frames)"
  std::vector<std::string> lines = run.lines();
  // The warm load line gone, the whole sheet's warm line cut short, and
  // lines the table does not know.
  std::erase_if(lines, [](const std::string& l) { return l.starts_with(GRID_LOAD_WARM_LINE); });
  for (std::string& l : lines)
    if (l.starts_with(WHOLE_SHEET_WARM_LINE)) l = std::string(WHOLE_SHEET_WARM_LINE) + "7ms (mean of";
  // Neither line is a figure the table knows; both must be ignored.
  lines.insert(lines.begin(), "region-lattice stopped: the scope has child blocks");
  lines.push_back("");

  const ProcedureTable table = procedure_table(lines);
  const TableRow& load_first = row_of(table, "10x10 load", "first");
  // With no warm figure, the first row keeps its measurement but its goal has no number and it has
  // no verdict.
  EXPECT_EQ(load_first.measured, "5.000 ms");
  EXPECT_EQ(load_first.goal, "< 2x warm");
  EXPECT_EQ(load_first.verdict, Verdict::NotPrinted);
  EXPECT_EQ(row_of(table, "10x10 load", "warm").measured, "not printed");
  EXPECT_EQ(row_of(table, "50x50 sheet router", "warm").verdict, Verdict::NotPrinted);
  EXPECT_EQ(row_of(table, "25x25 route-tool frame", "warm").verdict, Verdict::NotPrinted);
  // Its own goal needs no warm figure.
  EXPECT_EQ(row_of(table, "25x25 route-tool frame", "first").verdict, Verdict::Met);
  // Five rows go unmet: both load rows, both sheet router rows and the route tool's warm row.
  EXPECT_EQ(table.goals_met(), 9u);

  // Empty input still yields all 14 rows.
  const ProcedureTable empty = procedure_table({});
  EXPECT_EQ(empty.rows.size(), 14u);
  EXPECT_EQ(empty.goals_met(), 0u);
  for (const TableRow& r : empty.rows) EXPECT_EQ(r.measured, "not printed") << r.figure;
}

TEST(ProcedureTable, FingerprintsAreHeldToThePinnedOnesAndPortMovesToEquality) {
  const TableRow pinned = row_of(procedure_table(Figures{}.lines()), "wire fingerprints", "");
  EXPECT_EQ(pinned.measured, "2 of 2 as pinned");
  EXPECT_EQ(pinned.verdict, Verdict::Met);

  Figures moved;
  // Changing either the hash or the edge count is enough to differ.
  moved.grid.hash ^= 1;
  moved.demo.count += 1;
  const TableRow differs = row_of(procedure_table(moved.lines()), "wire fingerprints", "");
  // The differing sheets are listed in pinned order.
  EXPECT_EQ(differs.measured, "0 of 2 as pinned (differing: N=10, demo.json)");
  EXPECT_EQ(differs.verdict, Verdict::Missed);

  std::vector<std::string> one = Figures{}.lines();
  std::erase_if(one, [](const std::string& l) { return l.starts_with(DEMO_NAME); });
  const TableRow half = row_of(procedure_table(one), "wire fingerprints", "");
  // One sheet printed and matching is still missed, because the other was not printed.
  EXPECT_EQ(half.measured, "1 of 2 as pinned");
  EXPECT_EQ(half.verdict, Verdict::Missed);

  Figures ports;
  // p2 counts as unequal through its crossings; the indented detail line does not start with "port
  // " and is not counted.
  ports.port_lines.push_back(
      "port p2: edges incr==full? true  crossings incr==full? false  (n: load=4 incr=2 full=3)\n");
  ports.port_lines.push_back("  edges: load=265d36e82f30479b incr=a94ffa78d63b6a90 full=a94ffa78d63b6a90\n");
  ports.port_lines.push_back(
      "port p4: edges incr==full? true  crossings incr==full? true  (n: load=4 incr=2 full=2)\n");
  const TableRow port = row_of(procedure_table(ports.lines()), "port moves", "");
  // One unequal of the five counted ports.
  EXPECT_EQ(port.measured, "4 of 5 equal");
  EXPECT_EQ(port.verdict, Verdict::Missed);
}

TEST(ProcedureTable, LaysOutColumnsAndSaysWhatWasMeasured) {
  const ProcedureTable table = procedure_table(Figures{}.lines());
  const std::string text = table_text(table, "0.52 0.61 0.40");
  std::vector<std::string> lines;
  // Splitting needs every line of the text to end in a newline, the footnote included.
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = text.find('\n', at);
    ASSERT_NE(end, std::string::npos);
    lines.push_back(text.substr(at, end - at));
    at = end + 1;
  }
  // Past the header and the rows come the footnote's lines.
  ASSERT_GT(lines.size(), table.rows.size() + 1);
  EXPECT_TRUE(lines[0].starts_with("  figure "));
  // Every row's cells start where the header's do.
  const std::size_t measured = lines[0].find("measured");
  const std::size_t result = lines[0].find("result");
  ASSERT_NE(result, std::string::npos);
  for (std::size_t i = 0; i < table.rows.size(); ++i) {
    const std::string& line = lines[i + 1];
    EXPECT_EQ(line.find(table.rows[i].measured), measured) << line;
    // Every goal is met here, so the result column ends each row.
    EXPECT_EQ(line.substr(result), "met") << line;
    // "met" ends in t, so a trailing blank would show here.
    EXPECT_EQ(line.back(), 't') << "no trailing blanks: " << line;
  }
  const std::string footnote = text.substr(text.find("\n  (") + 1);
  EXPECT_NE(footnote.find("load average 0.52 0.61 0.40"), std::string::npos) << footnote;
  EXPECT_NE(footnote.find("first call"), std::string::npos) << footnote;
  EXPECT_NE(table_text(table, "").find("load average not known"), std::string::npos);

  // A missed goal and a figure not printed read as such.
  Figures slow;
  // 4 ms equals the load's warm goal, so it misses.
  slow.load_warm = milliseconds(4);
  const std::string missed = table_text(procedure_table(slow.lines()), "");
  EXPECT_NE(missed.find("4.000 ms"), std::string::npos) << missed;
  EXPECT_NE(missed.find(" MISSED\n"), std::string::npos) << missed;
  const std::string none = table_text(procedure_table({}), "");
  EXPECT_EQ(none.find(" met\n"), std::string::npos) << none;
  // A not printed row shows "not printed" as measured and "-" as its result.
  EXPECT_NE(none.find("not printed  -\n"), std::string::npos) << none;
}

}  // namespace
}  // namespace quernel::editor::procedures
