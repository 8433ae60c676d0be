#include "editor/widget/auto_route_crossings.h"

#include <algorithm>
#include <bit>
#include <limits>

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
  // taken from them.
  std::vector<HorizontalSegment> rows_in;
  rows_in.reserve(horizontals.size());
  for (const HorizontalSegment& h : horizontals) {
    if (h.x_from < h.x_to && h.route < route_count) rows_in.push_back(h);
  }
  std::vector<std::int32_t> ys;
  ys.reserve(rows_in.size());
  for (const HorizontalSegment& h : rows_in) ys.push_back(h.y);
  std::sort(ys.begin(), ys.end());
  ys.erase(std::unique(ys.begin(), ys.end()), ys.end());

  // Sweep order: openings by x_from, closings by x_to, verticals by x.
  std::vector<std::uint32_t> row_of(rows_in.size());
  std::vector<std::uint64_t> openings(rows_in.size());
  std::vector<std::uint64_t> closings(rows_in.size());
  // A scope's wires hold far fewer than 2^32 edges: indices fit 32 bits.
  for (std::size_t n = 0; n < rows_in.size(); ++n) {
    const auto i = static_cast<std::uint32_t>(n);
    const HorizontalSegment& h = rows_in[n];
    row_of[i] = static_cast<std::uint32_t>(std::lower_bound(ys.begin(), ys.end(), h.y) - ys.begin());
    openings[i] = coordinate_key(h.x_from, i);
    closings[i] = coordinate_key(h.x_to, i);
  }
  std::vector<std::uint64_t> columns;
  columns.reserve(verticals.size());
  for (std::size_t j = 0; j < verticals.size(); ++j) {
    const VerticalSegment& v = verticals[j];
    if (v.y_from < v.y_to && v.route < route_count) {
      columns.push_back(coordinate_key(v.x, static_cast<std::uint32_t>(j)));
    }
  }
  std::sort(openings.begin(), openings.end());
  std::sort(closings.begin(), closings.end());
  std::sort(columns.begin(), columns.end());

  // At each vertical's column the open segments are exactly those with
  // x_from < x < x_to, so the strict rule along x needs no further test.
  OpenRows open(ys.size(), rows_in.size());
  std::vector<Hit> hits;
  std::size_t next_open = 0;
  std::size_t next_close = 0;
  for (const std::uint64_t column : columns) {
    const std::uint32_t at = coordinate_of(column);
    for (; next_open < openings.size() && coordinate_of(openings[next_open]) < at; ++next_open) {
      const std::uint32_t i = index_of(openings[next_open]);
      open.open(i, row_of[i]);
    }
    for (; next_close < closings.size() && coordinate_of(closings[next_close]) <= at; ++next_close) {
      const std::uint32_t i = index_of(closings[next_close]);
      open.close(i, row_of[i]);
    }
    const VerticalSegment& v = verticals[index_of(column)];
    const auto lo = std::upper_bound(ys.begin(), ys.end(), v.y_from) - ys.begin();
    const auto hi = std::lower_bound(ys.begin(), ys.end(), v.y_to) - ys.begin();
    if (lo >= hi) continue;
    open.for_each_open(static_cast<std::size_t>(lo), static_cast<std::size_t>(hi),
                       [&](std::size_t row, std::uint32_t i) {
                         if (rows_in[i].route == v.route) return;
                         hits.push_back({router::order_key(router::point(v.x, ys[row])), v.route, rows_in[i].route});
                       });
  }

  // Sites in (x, y) order; within one, the vertical wires ascending.
  std::sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) {
    return a.site != b.site ? a.site < b.site : a.vertical < b.vertical;
  });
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

void recompute_route_crossings(std::span<const doc::RouteId> routes,
                               std::unordered_map<doc::RouteId, presentation::RouteGeometry>& geometry) {
  std::vector<HorizontalSegment> horizontals;
  std::vector<VerticalSegment> verticals;
  for (std::size_t i = 0; i < routes.size(); ++i) {
    const auto found = geometry.find(routes[i]);
    if (found == geometry.end()) continue;
    for (const auto& [id, edge] : found->second.edges) {
      const doc::GridPoint a = edge.start;
      const doc::GridPoint b = edge.end;
      if (a.x != b.x && a.y == b.y) {
        horizontals.push_back({i, a.y, std::min(a.x, b.x), std::max(a.x, b.x)});
      } else if (a.x == b.x && a.y != b.y) {
        verticals.push_back({i, a.x, std::min(a.y, b.y), std::max(a.y, b.y)});
      }
    }
  }
  std::vector<std::vector<presentation::Crossing>> lists = compute_crossings(horizontals, verticals, routes.size());
  for (std::size_t i = 0; i < routes.size(); ++i) {
    const auto found = geometry.find(routes[i]);
    if (found != geometry.end()) found->second.crossings = std::move(lists[i]);
  }
}

}  // namespace quernel::editor::widget
