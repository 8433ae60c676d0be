#pragma once
// Lines found by coordinate in an ascending list of line coordinates, as
// the filed seeds and the channel lines keep them.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>

namespace quernel::router {

// The first line at or beyond `coord`.
inline std::size_t first_line_from(std::span<const std::int32_t> lines, std::int64_t coord) {
  return static_cast<std::size_t>(
      std::lower_bound(lines.begin(), lines.end(), coord, [](std::int32_t line, std::int64_t c) { return line < c; }) -
      lines.begin());
}

// The line at `coord`, or lines.size() when there is none.
inline std::size_t find_line(std::span<const std::int32_t> lines, std::int32_t coord) {
  const std::size_t at = first_line_from(lines, coord);
  return at < lines.size() && lines[at] == coord ? at : lines.size();
}

// The first line at or beyond `coord`, from line `from` on (whose
// coordinate is below `coord`, or `from` is the answer): a few steps where
// the coordinate is near, as when walking a column's points upwards.
inline std::size_t next_line_from(std::span<const std::int32_t> lines, std::size_t from, std::int64_t coord) {
  std::size_t step = 1;
  std::size_t lo = from;
  while (lo + step < lines.size() && lines[lo + step] < coord) {
    lo += step;
    step *= 2;
  }
  const std::size_t hi = std::min(lines.size(), lo + step + 1);
  return static_cast<std::size_t>(
      std::lower_bound(lines.begin() + static_cast<std::ptrdiff_t>(lo), lines.begin() + static_cast<std::ptrdiff_t>(hi),
                       coord, [](std::int32_t line, std::int64_t c) { return line < c; }) -
      lines.begin());
}

}  // namespace quernel::router
