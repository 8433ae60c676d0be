/*
 * Keeps the process-wide counters of the crossing search: `reset` zeroes them, `line` formats them
 * with the ratio of inner iterations to intersections, and `dump` writes that line to standard
 * error.
 */
#include "router/ci_stats.h"

#include <algorithm>
#include <cstdio>

#include <fmt/format.h>

namespace quernel::router::ci_stats {

std::atomic<std::uint64_t> CALLS{0};
std::atomic<std::uint64_t> EVENTS{0};
std::atomic<std::uint64_t> SCANS{0};
std::atomic<std::uint64_t> INNER_ITERS{0};
std::atomic<std::uint64_t> INTERSECTIONS{0};

void reset() {
  for (auto* counter : {&CALLS, &EVENTS, &SCANS, &INNER_ITERS, &INTERSECTIONS}) {
    // Relaxed stores zero each counter on its own, ordered against no other thread's updates.
    counter->store(0, std::memory_order_relaxed);
  }
}

std::string line(std::string_view label) {
  const std::uint64_t calls = CALLS.load(std::memory_order_relaxed);
  const std::uint64_t events = EVENTS.load(std::memory_order_relaxed);
  const std::uint64_t scans = SCANS.load(std::memory_order_relaxed);
  const std::uint64_t inner = INNER_ITERS.load(std::memory_order_relaxed);
  const std::uint64_t hits = INTERSECTIONS.load(std::memory_order_relaxed);
  // Hits are clamped to at least 1 so the ratio stays finite: with none found, 40 inner iterations
  // read as 40.0x.
  const double waste = static_cast<double>(inner) / static_cast<double>(std::max<std::uint64_t>(hits, 1));
  return fmt::format(
      "[{}] collect_intersections calls={} events={} scans(V)={} inner_iters={} intersections={} "
      "(waste = inner_iters/intersections = {:.1f}x)",
      label, calls, events, scans, inner, hits, waste);
}

void dump(std::string_view label) {
  const std::string text = line(label) + "\n";
  std::fwrite(text.data(), 1, text.size(), stderr);
}

}  // namespace quernel::router::ci_stats
