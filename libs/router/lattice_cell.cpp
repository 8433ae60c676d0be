#include "router/lattice_cell.h"

#include <algorithm>
#include <optional>

#include "router/channel.h"

namespace quernel::router {
namespace {

Maybe either(Maybe a, Maybe b) {
  if (a == Maybe::Yes || b == Maybe::Yes) return Maybe::Yes;
  if (a == Maybe::No && b == Maybe::No) return Maybe::No;
  return Maybe::Unknown;
}

Maybe both(Maybe a, Maybe b) {
  if (a == Maybe::No || b == Maybe::No) return Maybe::No;
  if (a == Maybe::Yes && b == Maybe::Yes) return Maybe::Yes;
  return Maybe::Unknown;
}

bool stopped(const LineSight& sight, std::int64_t v) {
  return std::ranges::any_of(sight.stops, [&](const LineStop& s) { return s.lo <= v && v <= s.hi; });
}

// Whether the gap holding the free cell `from` holds a seed: the gap runs
// from the nearest stop before it to the nearest after it.
Maybe gap_seeded(const LineSight& sight, std::int64_t from) {
  std::optional<std::int64_t> before;
  std::optional<std::int64_t> after;
  for (const LineStop& s : sight.stops) {
    if (s.hi < from) before = std::max(before.value_or(s.hi), s.hi);
    if (s.lo > from) after = std::min(after.value_or(s.lo), s.lo);
  }
  const bool seeded = std::ranges::any_of(sight.seeds, [&](std::int64_t v) {
    return (!before || *before < v) && (!after || v < *after);
  });
  if (seeded) return Maybe::Yes;
  // A stop met lies within reach of the stretch seen, and so does the gap
  // up to it; without one the gap may run on beyond the stretch.
  const bool whole = (before || sight.seen.lo == std::numeric_limits<std::int64_t>::min()) &&
                     (after || sight.seen.hi == std::numeric_limits<std::int64_t>::max());
  return whole ? Maybe::No : Maybe::Unknown;
}

}  // namespace

OnLine on_line(const LineSight& sight, std::int64_t at) {
  // A piece of a gap with no stop on one side ends at the channels' far
  // end there; cells at or past it are left to the lattice.
  if (at <= std::int64_t{CHANNEL_LOW} || at >= std::int64_t{CHANNEL_HIGH}) return {};
  if (at <= sight.seen.lo || sight.seen.hi <= at) return {};
  if (!stopped(sight, at)) return {Maybe::No, gap_seeded(sight, at)};
  // A stopped cell ends the piece of a gap beside it.
  const auto beside = [&](std::int64_t v) { return stopped(sight, v) ? Maybe::No : gap_seeded(sight, v); };
  return {either(beside(at - 1), beside(at + 1)), Maybe::No};
}

Maybe lattice_node(OnLine row, OnLine column) {
  return either(either(row.ends, column.ends), both(row.through, column.through));
}

}  // namespace quernel::router
