#include "editor/widget/wires/auto_route_crossings.h"

#include <algorithm>
#include <array>
#include <bit>
#include <limits>
#include <map>
#include <utility>


namespace quernel::editor::widget {

namespace {

using presentation::Crossing;
using presentation::Orientation;

constexpr std::uint32_t NONE = std::numeric_limits<std::uint32_t>::max();

// A sort key that orders by coordinate first and carries a segment index.
std::uint64_t coordinate_key(std::int32_t coordinate, std::uint32_t index) {
  return (std::uint64_t{static_cast<std::uint32_t>(coordinate) ^ 0x80000000u} << 32) | index;
}
std::uint32_t coordinate_of(std::uint64_t key) { return static_cast<std::uint32_t>(key >> 32); }
std::uint32_t index_of(std::uint64_t key) { return static_cast<std::uint32_t>(key); }

// The horizontal segments open at the sweep's column, by row: one linked
// list per distinct row and one bit per row that holds any, so that a
// vertical segment visits only the open rows within its span.
class OpenRows {
 public:
  OpenRows(std::size_t rows, std::size_t segments)
      : head_(rows, NONE), next_(segments, NONE), prev_(segments, NONE), bits_((rows + 63) / 64, 0) {}

  void open(std::uint32_t segment, std::uint32_t row) {
    const std::uint32_t first = head_[row];
    next_[segment] = first;
    prev_[segment] = NONE;
    if (first != NONE) prev_[first] = segment;
    head_[row] = segment;
    bits_[row / 64] |= std::uint64_t{1} << (row % 64);
  }

  void close(std::uint32_t segment, std::uint32_t row) {
    const std::uint32_t before = prev_[segment];
    const std::uint32_t after = next_[segment];
    if (before != NONE) {
      next_[before] = after;
    } else {
      head_[row] = after;
    }
    if (after != NONE) prev_[after] = before;
    if (head_[row] == NONE) bits_[row / 64] &= ~(std::uint64_t{1} << (row % 64));
  }

  // Calls f(row) for every row of lo..hi - 1 that holds an open segment,
  // rows ascending.
  template <class F>
  void for_each_row(std::size_t lo, std::size_t hi, F&& f) const {
    for (std::size_t word = lo / 64; word * 64 < hi; ++word) {
      std::uint64_t bits = bits_[word];
      if (word == lo / 64) bits &= ~std::uint64_t{0} << (lo % 64);
      if ((word + 1) * 64 > hi) bits &= ~(~std::uint64_t{0} << (hi % 64));
      while (bits != 0) {
        f(word * 64 + static_cast<std::size_t>(std::countr_zero(bits)));
        bits &= bits - 1;
      }
    }
  }

  // The row's open segments: the first, then each after the one given,
  // NONE past the last.
  std::uint32_t first(std::size_t row) const { return head_[row]; }
  std::uint32_t after(std::uint32_t segment) const { return next_[segment]; }

 private:
  std::vector<std::uint32_t> head_;  // per row, the first open segment
  std::vector<std::uint32_t> next_;  // per segment, along its row's list
  std::vector<std::uint32_t> prev_;
  std::vector<std::uint64_t> bits_;  // per row, whether its list is non-empty
};

// Sorts keys by their coordinate (upper) halves, keeping the order of keys
// with equal coordinates: a least-significant-digit radix sort by bytes,
// skipping the bytes that all keys share (most of them, for the coordinates
// of one scope).
void sort_by_coordinate(std::vector<std::uint64_t>& keys, std::vector<std::uint64_t>& scratch) {
  if (keys.size() < 2) return;
  std::array<std::array<std::uint32_t, 256>, 4> counts{};
  for (const std::uint64_t k : keys) {
    for (std::size_t d = 0; d < 4; ++d) ++counts[d][(k >> (32 + 8 * d)) & 0xFF];
  }
  scratch.resize(keys.size());
  for (std::size_t d = 0; d < 4; ++d) {
    std::array<std::uint32_t, 256>& count = counts[d];
    const unsigned shift = 32 + 8 * static_cast<unsigned>(d);
    if (count[(keys.front() >> shift) & 0xFF] == keys.size()) continue;
    std::uint32_t at = 0;
    for (std::uint32_t& c : count) at += std::exchange(c, at);
    for (const std::uint64_t k : keys) scratch[count[(k >> shift) & 0xFF]++] = k;
    keys.swap(scratch);
  }
}

// A vertical segment of the column being swept: the ranks of the rows it
// passes strictly through, lo..hi - 1, and its wire.
struct Span {
  std::size_t lo;
  std::size_t hi;
  std::uint64_t route;
};

// The wires of the verticals through the row being visited, ascending, each
// with how many of its verticals pass there.
using Through = std::map<std::uint64_t, std::uint32_t>;

// Up to three of the wires whose horizontals are open at a row: past two,
// every vertical there has one of another wire to hop over.
struct RowWires {
  std::array<std::uint64_t, 3> routes{};
  std::size_t count = 0;

  bool holds(std::uint64_t route) const {
    return std::find(routes.begin(), routes.begin() + count, route) != routes.begin() + count;
  }
  // Whether a horizontal of another wire than `route` is open at the row.
  bool other_than(std::uint64_t route) const { return count >= 2 || (count == 1 && routes[0] != route); }
};

// The hops at one site: the horizontal wires `row` open there, the vertical
// wires `through` passing there. A horizontal and a vertical of different
// wires make one pair; when exactly one pair meets, the wire of the higher
// ordinal hops, else every vertical wire of some pair does, ascending.
void hops_at(doc::GridPoint pos, const RowWires& row, const Through& through,
             std::vector<std::vector<Crossing>>& out) {
  if (row.count <= 2) {
    std::size_t shared = 0;
    for (std::size_t i = 0; i < row.count; ++i) shared += through.contains(row.routes[i]);
    const std::size_t pairs = row.count * through.size() - shared;
    if (pairs == 0) return;
    if (pairs == 1) {
      for (std::size_t i = 0; i < row.count; ++i)
        for (const auto& [vertical, n] : through) {
          const std::uint64_t horizontal = row.routes[i];
          if (horizontal == vertical) continue;
          if (horizontal > vertical) {
            out[horizontal].push_back(Crossing{pos, Orientation::Horizontal});
          } else {
            out[vertical].push_back(Crossing{pos, Orientation::Vertical});
          }
        }
      return;
    }
  }
  for (const auto& [vertical, n] : through)
    if (row.other_than(vertical)) out[vertical].push_back(Crossing{pos, Orientation::Vertical});
}

}  // namespace

std::vector<std::vector<Crossing>> compute_crossings(std::span<const HorizontalSegment> horizontals,
                                                     std::span<const VerticalSegment> verticals,
                                                     std::size_t route_count) {
  std::vector<std::vector<Crossing>> out(route_count);

  // Segments outside the contract are left out here, before any index is
  // taken from them. A scope's wires hold far fewer than 2^32 edges, so
  // indices fit the lower half of a key.
  std::vector<std::uint32_t> kept;
  kept.reserve(horizontals.size());
  for (std::size_t i = 0; i < horizontals.size(); ++i) {
    const HorizontalSegment& h = horizontals[i];
    if (h.x_from < h.x_to && h.route < route_count) kept.push_back(static_cast<std::uint32_t>(i));
  }
  const auto row_segment = [&](std::uint32_t k) -> const HorizontalSegment& { return horizontals[kept[k]]; };
  std::vector<std::uint64_t> scratch;

  // The distinct rows, ascending, and each kept segment's rank among them.
  std::vector<std::int32_t> ys;
  std::vector<std::uint32_t> row_of(kept.size());
  {
    std::vector<std::uint64_t> by_row(kept.size());
    for (std::uint32_t k = 0; k < kept.size(); ++k) by_row[k] = coordinate_key(row_segment(k).y, k);
    sort_by_coordinate(by_row, scratch);
    for (const std::uint64_t key : by_row) {
      const std::int32_t y = row_segment(index_of(key)).y;
      if (ys.empty() || ys.back() != y) ys.push_back(y);
      row_of[index_of(key)] = static_cast<std::uint32_t>(ys.size() - 1);
    }
  }

  // Sweep order: openings by x_from, closings by x_to, verticals by x.
  std::vector<std::uint64_t> openings(kept.size());
  std::vector<std::uint64_t> closings(kept.size());
  for (std::uint32_t k = 0; k < kept.size(); ++k) {
    openings[k] = coordinate_key(row_segment(k).x_from, k);
    closings[k] = coordinate_key(row_segment(k).x_to, k);
  }
  std::vector<std::uint64_t> columns;
  columns.reserve(verticals.size());
  for (std::size_t j = 0; j < verticals.size(); ++j) {
    const VerticalSegment& v = verticals[j];
    if (v.y_from < v.y_to && v.route < route_count) {
      columns.push_back(coordinate_key(v.x, static_cast<std::uint32_t>(j)));
    }
  }
  sort_by_coordinate(openings, scratch);
  sort_by_coordinate(closings, scratch);
  sort_by_coordinate(columns, scratch);

  // At each vertical's column the open segments are exactly those with
  // x_from < x < x_to, so the strict rule along x needs no further test.
  // The verticals of one column meet the same open segments: each row they
  // pass through is visited once for all of them, and only until three
  // wires open there are seen, so that many wires on one line and many
  // through one column cost the hops they make, not every pair of them.
  OpenRows open(ys.size(), kept.size());
  std::size_t next_open = 0;
  std::size_t next_close = 0;
  std::vector<Span> spans;
  std::vector<std::size_t> ends;  // the spans by their end
  Through through;
  for (std::size_t c = 0; c < columns.size();) {
    const std::uint32_t at = coordinate_of(columns[c]);
    const std::int32_t x = verticals[index_of(columns[c])].x;
    for (; next_open < openings.size() && coordinate_of(openings[next_open]) < at; ++next_open) {
      const std::uint32_t k = index_of(openings[next_open]);
      open.open(k, row_of[k]);
    }
    for (; next_close < closings.size() && coordinate_of(closings[next_close]) <= at; ++next_close) {
      const std::uint32_t k = index_of(closings[next_close]);
      open.close(k, row_of[k]);
    }
    spans.clear();
    for (; c < columns.size() && coordinate_of(columns[c]) == at; ++c) {
      const VerticalSegment& v = verticals[index_of(columns[c])];
      const auto lo = std::upper_bound(ys.begin(), ys.end(), v.y_from) - ys.begin();
      const auto hi = std::lower_bound(ys.begin(), ys.end(), v.y_to) - ys.begin();
      if (lo < hi) spans.push_back({static_cast<std::size_t>(lo), static_cast<std::size_t>(hi), v.route});
    }
    if (spans.empty()) continue;
    std::ranges::sort(spans, {}, &Span::lo);
    ends.resize(spans.size());
    for (std::size_t i = 0; i < spans.size(); ++i) ends[i] = i;
    std::ranges::sort(ends, {}, [&](std::size_t i) { return spans[i].hi; });
    through.clear();
    std::size_t entered = 0;
    std::size_t left = 0;
    const auto visit = [&](std::size_t row) {
      for (; entered < spans.size() && spans[entered].lo <= row; ++entered) ++through[spans[entered].route];
      for (; left < ends.size() && spans[ends[left]].hi <= row; ++left) {
        const auto it = through.find(spans[ends[left]].route);
        if (--it->second == 0) through.erase(it);
      }
      RowWires wires;
      for (std::uint32_t k = open.first(row); k != NONE && wires.count < wires.routes.size(); k = open.after(k)) {
        const std::uint64_t route = row_segment(k).route;
        if (!wires.holds(route)) wires.routes[wires.count++] = route;
      }
      hops_at(doc::GridPoint{x, ys[row]}, wires, through, out);
    };
    // The rows of the column's spans, each stretch where they overlap once.
    for (std::size_t i = 0; i < spans.size();) {
      std::size_t hi = spans[i].hi;
      std::size_t j = i + 1;
      for (; j < spans.size() && spans[j].lo <= hi; ++j) hi = std::max(hi, spans[j].hi);
      open.for_each_row(spans[i].lo, hi, visit);
      i = j;
    }
  }
  return out;
}

RouteSegments route_segments(std::span<const doc::RouteId> routes,
                             const std::unordered_map<doc::RouteId, presentation::RouteGeometry>& geometry) {
  RouteSegments out;
  for (std::size_t i = 0; i < routes.size(); ++i) {
    const auto found = geometry.find(routes[i]);
    if (found == geometry.end()) continue;
    for (const auto& [id, edge] : found->second.edges) {
      const doc::GridPoint a = edge.start;
      const doc::GridPoint b = edge.end;
      if (a.x != b.x && a.y == b.y) {
        out.horizontals.push_back({i, a.y, std::min(a.x, b.x), std::max(a.x, b.x)});
      } else if (a.x == b.x && a.y != b.y) {
        out.verticals.push_back({i, a.x, std::min(a.y, b.y), std::max(a.y, b.y)});
      }
    }
  }
  return out;
}

std::vector<std::vector<presentation::Crossing>> route_crossing_lists(
    std::span<const doc::RouteId> routes, const std::unordered_map<doc::RouteId, presentation::RouteGeometry>& geometry) {
  std::size_t with_edges = 0;
  for (const doc::RouteId id : routes) {
    const auto found = geometry.find(id);
    if (found != geometry.end() && !found->second.edges.empty() && ++with_edges == 2) break;
  }
  if (with_edges < 2) return std::vector<std::vector<presentation::Crossing>>(routes.size());
  const RouteSegments segments = route_segments(routes, geometry);
  return compute_crossings(segments.horizontals, segments.verticals, routes.size());
}

void recompute_route_crossings(std::span<const doc::RouteId> routes,
                               std::unordered_map<doc::RouteId, presentation::RouteGeometry>& geometry) {
  std::vector<std::vector<presentation::Crossing>> lists = route_crossing_lists(routes, geometry);
  for (std::size_t i = 0; i < routes.size(); ++i) {
    const auto found = geometry.find(routes[i]);
    if (found != geometry.end()) found->second.crossings = std::move(lists[i]);
  }
}

}  // namespace quernel::editor::widget
