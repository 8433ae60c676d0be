#include "router/merge.h"

#include <algorithm>
#include <tuple>

namespace quernel::router {

namespace {

enum class EventKind : std::uint8_t { Open = 0, Close = 2 };

struct SweepEvent {
  Cost cost;
  std::int32_t coord;
  EventKind kind;
};

}  // namespace

std::vector<ChannelSpan> merge_spans(std::span<const ChannelSpan> spans) {
  // Spans with the same ends act as one span carrying their summed cost, and
  // lines often hold many (every block along a row seeds the same moat).
  std::vector<ChannelSpan> distinct(spans.begin(), spans.end());
  std::sort(distinct.begin(), distinct.end(), [](const ChannelSpan& a, const ChannelSpan& b) {
    return std::tie(a.lo, a.hi) < std::tie(b.lo, b.hi);
  });
  std::size_t kept = 0;
  for (std::size_t i = 0; i < distinct.size(); ++i) {
    if (kept > 0 && distinct[kept - 1].lo == distinct[i].lo && distinct[kept - 1].hi == distinct[i].hi) {
      distinct[kept - 1].cost = wrapping_add(distinct[kept - 1].cost, distinct[i].cost);
    } else {
      distinct[kept++] = distinct[i];
    }
  }
  distinct.resize(kept);

  std::vector<SweepEvent> events;
  events.reserve(distinct.size() * 2);
  for (const ChannelSpan& s : distinct) {
    events.push_back({s.cost, s.lo, EventKind::Open});
    events.push_back({s.cost, s.hi, EventKind::Close});
  }
  // Events equal in all three keys are interchangeable, so an unstable sort
  // gives what a stable one would.
  std::sort(events.begin(), events.end(), [](const SweepEvent& a, const SweepEvent& b) {
    return std::tie(a.coord, a.kind, a.cost.raw) < std::tie(b.coord, b.kind, b.cost.raw);
  });

  std::vector<ChannelSpan> pieces;
  // The running sum wraps, so that each close takes away exactly what its
  // open added.
  Cost running;
  std::size_t open = 0;
  for (std::size_t i = 0; i < events.size(); ++i) {
    const SweepEvent& e = events[i];
    if (open > 0 && e.coord > events[i - 1].coord) {
      pieces.push_back({running, events[i - 1].coord, e.coord});
    }
    if (e.kind == EventKind::Open) {
      ++open;
      running = wrapping_add(running, e.cost);
    } else {
      --open;
      running = wrapping_sub(running, e.cost);
    }
  }
  return pieces;
}

void merge_channel_map(ChannelMap& map) {
  ChannelMap taken = std::move(map);
  map.clear();
  for (auto& [line, spans] : taken) {
    std::vector<ChannelSpan> pieces = merge_spans(spans);
    if (!pieces.empty()) map.emplace_hint(map.end(), line, std::move(pieces));
  }
}

}  // namespace quernel::router
