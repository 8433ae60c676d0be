#include "router/crossings.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <tuple>

#include "router/ci_stats.h"

namespace quernel::router {

namespace {

enum class CrossingKind : std::uint8_t { RowOpens = 0, Column = 1, RowCloses = 2 };

// RowOpens/RowCloses: row `lo` (== `hi`) opens or closes at column x.
// Column: the column piece at x covers rows lo..hi.
struct CrossingEvent {
  std::int32_t x;
  std::int32_t lo;
  std::int32_t hi;
  CrossingKind kind;
};

}  // namespace

std::vector<Point> collect_intersections(const ChannelMap& hchannels, const ChannelMap& vchannels) {
  std::vector<CrossingEvent> events;
  for (const auto& [y, pieces] : hchannels) {
    for (const ChannelSpan& p : pieces) {
      events.push_back({p.lo, y, y, CrossingKind::RowOpens});
      events.push_back({p.hi, y, y, CrossingKind::RowCloses});
    }
  }
  for (const auto& [x, pieces] : vchannels) {
    for (const ChannelSpan& p : pieces) events.push_back({x, p.lo, p.hi, CrossingKind::Column});
  }
  // An opening sorts before a query on the same column and a closing after
  // it, so pieces that only touch meet too.
  std::sort(events.begin(), events.end(), [](const CrossingEvent& a, const CrossingEvent& b) {
    return std::tie(a.x, a.kind, a.lo, a.hi) < std::tie(b.x, b.kind, b.lo, b.hi);
  });
  ci_stats::CALLS.fetch_add(1, std::memory_order_relaxed);
  ci_stats::EVENTS.fetch_add(events.size(), std::memory_order_relaxed);

  std::map<std::int32_t, std::uint64_t> active;  // row -> open pieces at the sweep column
  std::vector<Point> crossings;
  std::uint64_t scans = 0;
  std::uint64_t hits = 0;
  for (const CrossingEvent& e : events) {
    switch (e.kind) {
      case CrossingKind::RowOpens:
        ++active[e.lo];
        break;
      case CrossingKind::RowCloses:
        if (auto it = active.find(e.lo); it != active.end()) {
          if (it->second <= 1) {
            active.erase(it);
          } else {
            --it->second;
          }
        }
        break;
      case CrossingKind::Column:
        ++scans;
        for (auto it = active.lower_bound(e.lo); it != active.end() && it->first <= e.hi; ++it) {
          crossings.push_back(point(e.x, it->first));
          ++hits;
        }
        break;
    }
  }
  ci_stats::SCANS.fetch_add(scans, std::memory_order_relaxed);
  ci_stats::INNER_ITERS.fetch_add(hits, std::memory_order_relaxed);
  ci_stats::INTERSECTIONS.fetch_add(hits, std::memory_order_relaxed);

  // Columns come in ascending x and each column's pieces in ascending rows,
  // so the hits are already in order but for repeats where pieces meet.
  if (!std::is_sorted(crossings.begin(), crossings.end())) std::sort(crossings.begin(), crossings.end());
  crossings.erase(std::unique(crossings.begin(), crossings.end()), crossings.end());
  return crossings;
}

}  // namespace quernel::router
