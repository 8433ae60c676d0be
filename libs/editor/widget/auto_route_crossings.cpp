#include "editor/widget/auto_route_crossings.h"

#include <algorithm>
#include <array>
#include <bit>
#include <limits>
#include <utility>

#include "router/point.h"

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

  // Calls f(row, segment) for every open segment of the rows lo..hi - 1,
  // rows ascending.
  template <class F>
  void for_each_open(std::size_t lo, std::size_t hi, F&& f) const {
    for (std::size_t word = lo / 64; word * 64 < hi; ++word) {
      std::uint64_t bits = bits_[word];
      if (word == lo / 64) bits &= ~std::uint64_t{0} << (lo % 64);
      if ((word + 1) * 64 > hi) bits &= ~(~std::uint64_t{0} << (hi % 64));
      while (bits != 0) {
        const std::size_t row = word * 64 + static_cast<std::size_t>(std::countr_zero(bits));
        bits &= bits - 1;
        for (std::uint32_t s = head_[row]; s != NONE; s = next_[s]) f(row, s);
      }
    }
  }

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

// One horizontal and one vertical of different wires meeting at a site.
struct Hit {
  std::uint64_t site;  // router::order_key of the point: x, then y
  std::uint64_t vertical;
  std::uint64_t horizontal;
};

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
  OpenRows open(ys.size(), kept.size());
  std::vector<Hit> hits;
  std::size_t next_open = 0;
  std::size_t next_close = 0;
  for (const std::uint64_t column : columns) {
    const std::uint32_t at = coordinate_of(column);
    for (; next_open < openings.size() && coordinate_of(openings[next_open]) < at; ++next_open) {
      const std::uint32_t k = index_of(openings[next_open]);
      open.open(k, row_of[k]);
    }
    for (; next_close < closings.size() && coordinate_of(closings[next_close]) <= at; ++next_close) {
      const std::uint32_t k = index_of(closings[next_close]);
      open.close(k, row_of[k]);
    }
    const VerticalSegment& v = verticals[index_of(column)];
    const auto lo = std::upper_bound(ys.begin(), ys.end(), v.y_from) - ys.begin();
    const auto hi = std::lower_bound(ys.begin(), ys.end(), v.y_to) - ys.begin();
    if (lo >= hi) continue;
    open.for_each_open(static_cast<std::size_t>(lo), static_cast<std::size_t>(hi),
                       [&](std::size_t row, std::uint32_t k) {
                         const std::uint64_t route = row_segment(k).route;
                         if (route == v.route) return;
                         hits.push_back({router::order_key(router::point(v.x, ys[row])), v.route, route});
                       });
  }

  // Sites in (x, y) order; within one, the vertical wires ascending. The
  // hits come column by column and each vertical's in ascending rows, so
  // only a column that several verticals share may need sorting.
  const auto by_site = [](const Hit& a, const Hit& b) {
    return a.site != b.site ? a.site < b.site : a.vertical < b.vertical;
  };
  for (auto first = hits.begin(); first != hits.end();) {
    const std::uint64_t x = first->site >> 32;
    const auto last = std::find_if(first, hits.end(), [x](const Hit& h) { return h.site >> 32 != x; });
    if (!std::is_sorted(first, last, by_site)) std::sort(first, last, by_site);
    first = last;
  }
  for (std::size_t first = 0; first < hits.size();) {
    std::size_t last = first + 1;
    bool one_horizontal = true;
    for (; last < hits.size() && hits[last].site == hits[first].site; ++last) {
      one_horizontal = one_horizontal && hits[last].horizontal == hits[first].horizontal;
    }
    const router::Point p = router::from_order_key(hits[first].site);
    const doc::GridPoint pos{p.x.value, p.y.value};
    const bool one_vertical = hits[first].vertical == hits[last - 1].vertical;
    if (one_horizontal && one_vertical && hits[first].horizontal > hits[first].vertical) {
      out[hits[first].horizontal].push_back(Crossing{pos, Orientation::Horizontal});
    } else {
      for (std::size_t k = first; k < last; ++k) {
        if (k == first || hits[k].vertical != hits[k - 1].vertical) {
          out[hits[k].vertical].push_back(Crossing{pos, Orientation::Vertical});
        }
      }
    }
    first = last;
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

void recompute_route_crossings(std::span<const doc::RouteId> routes,
                               std::unordered_map<doc::RouteId, presentation::RouteGeometry>& geometry) {
  const RouteSegments segments = route_segments(routes, geometry);
  std::vector<std::vector<presentation::Crossing>> lists =
      compute_crossings(segments.horizontals, segments.verticals, routes.size());
  for (std::size_t i = 0; i < routes.size(); ++i) {
    const auto found = geometry.find(routes[i]);
    if (found != geometry.end()) found->second.crossings = std::move(lists[i]);
  }
}

}  // namespace quernel::editor::widget
