#pragma once
// The table the main job prints after the procedures' lines: each figure
// read back from those lines (figure_lines.h), whether it is a first call
// or a warm one, the goal for that kind and whether it was met; the
// fingerprints judged against the pinned ones; a footnote saying what was
// measured; and how many goals were met.

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quernel::editor::procedures {

// A first call is held to this many times the warm figure of the same
// operation measured in the same run; the first frame of a drag or of the
// route tool, whose later frames reuse what it built, to one frame at 60 Hz.
inline constexpr double FIRST_CALL_FACTOR = 2.0;

enum class Verdict { Met, Missed, NotPrinted };

struct TableRow {
  std::string figure;
  // "first call", "warm, mean of 5 calls", ... (empty for the checks).
  std::string kind;
  std::string what;
  std::string goal;
  std::string measured;
  Verdict verdict = Verdict::NotPrinted;
  friend bool operator==(const TableRow&, const TableRow&) = default;
};

struct ProcedureTable {
  std::vector<TableRow> rows;
  // Every row is a goal; a figure not printed is a goal not met.
  std::size_t goals_met() const;
};

// Lines it does not know are skipped, so a runner message or a new line
// never breaks the table; a figure whose line is missing or unreadable is
// "not printed".
ProcedureTable procedure_table(std::span<const std::string> lines);

// The rows in columns under a header, then the footnote: the load average
// as read while measuring ("1.02 0.95 0.80"; empty when not known) and
// what the calls behind each kind are.
std::string table_text(const ProcedureTable& table, std::string_view load_average);

// "goals met: 9 of 14".
std::string goals_met_text(const ProcedureTable& table);

}  // namespace quernel::editor::procedures
