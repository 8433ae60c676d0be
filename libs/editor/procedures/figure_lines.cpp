/*
 * Formats the figure lines from an opening, a duration and counts.
 */
#include "editor/procedures/figure_lines.h"

#include <fmt/format.h>

#include "base/assert.h"

#include "editor/procedures/duration_text.h"

namespace quernel::editor::procedures {

std::string warm_line(std::string_view opening, std::chrono::nanoseconds total, int calls) {
  // The mean is an integer division of nanoseconds, so 31 ns over 5 calls reads 6ns. Zero calls
  // are refused before the division.
  QUERNEL_ASSERT(calls > 0, "a warm figure averages {} calls", calls);
  return fmt::format("{}{} (mean of {} calls)\n", opening, duration_text(total / calls), calls);
}

std::string timed_line(std::string_view opening, std::chrono::nanoseconds took) {
  return fmt::format("{}{}\n", opening, duration_text(took));
}

std::string fingerprint_line(std::string_view sheet, std::uint64_t hash, std::uint64_t edges) {
  return fmt::format("{}{}0x{:016x} ({} edges)\n", sheet, FINGERPRINT_LINE, hash, edges);
}

}  // namespace quernel::editor::procedures
