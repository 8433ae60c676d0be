#include "editor/widget/solve/wire_tiles.h"

#include <limits>

#include "base/map_now.h"
#include "editor/widget/wires/cell_point.h"

namespace quernel::editor::widget {

namespace {

constexpr std::uint32_t NO_WIRE = std::numeric_limits<std::uint32_t>::max();

// A leg's tiles at a shift: left, top, right, bottom.
struct TileBox {
  std::int64_t x0, y0, x1, y1;
  std::int64_t count() const { return (x1 - x0 + 1) * (y1 - y0 + 1); }
};

TileBox tiles_of(const presentation::RouteEdge& e, int shift) {
  const router::Point a = to_router(e.start);
  const router::Point b = to_router(e.end);
  return {std::int64_t{std::min(a.x.value, b.x.value)} >> shift, std::int64_t{std::min(a.y.value, b.y.value)} >> shift,
          std::int64_t{std::max(a.x.value, b.x.value)} >> shift, std::int64_t{std::max(a.y.value, b.y.value)} >> shift};
}

}  // namespace

bool WireTiles::joined(const presentation::RouteGeometry& g) {
  if (g.edges.empty()) return false;
  doc::GridPoint at = g.start;
  for (const auto& [id, e] : g.edges) {
    if (e.start != at) return false;
    at = e.end;
  }
  return at == g.end;
}

void WireTiles::file(std::span<const presentation::RouteGeometry* const> drawn) {
  // Filed afresh: nothing of an earlier filing stays.
  *this = WireTiles{};
  // The wires near every box, and the tiles the others' legs span.
  TileBox bounds{std::numeric_limits<std::int64_t>::max(), std::numeric_limits<std::int64_t>::max(),
                 std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::min()};
  std::int64_t spanned = 0;
  for (std::uint32_t w = 0; w < drawn.size(); ++w) {
    const presentation::RouteGeometry* g = drawn[w];
    if (g == nullptr) continue;
    wires_ = w + 1;
    bool wide = !joined(*g);
    for (auto e = g->edges.begin(); !wide && e != g->edges.end(); ++e) wide = tiles_of(e->second, SHIFT).count() > MAX_FILED;
    if (wide) {
      wide_.push_back(w);
      continue;
    }
    for (const auto& [id, e] : g->edges) {
      const TileBox t = tiles_of(e, SHIFT);
      bounds = {std::min(bounds.x0, t.x0), std::min(bounds.y0, t.y0), std::max(bounds.x1, t.x1), std::max(bounds.y1, t.y1)};
      spanned += t.count();
    }
  }
  if (spanned == 0) return;
  // Wires far apart leave most of a grid of small tiles empty: larger
  // tiles keep the grid within a few times the tiles filed.
  shift_ = SHIFT;
  const auto grid_at = [&](int shift) {
    const int by = shift - SHIFT;
    return TileBox{bounds.x0 >> by, bounds.y0 >> by, bounds.x1 >> by, bounds.y1 >> by};
  };
  while (grid_at(shift_).count() > 4 * spanned + 4096) ++shift_;
  const TileBox grid = grid_at(shift_);
  tx0_ = grid.x0;
  ty0_ = grid.y0;
  width_ = grid.x1 - grid.x0 + 1;
  height_ = grid.y1 - grid.y0 + 1;
  const auto tiles = static_cast<std::size_t>(width_ * height_);

  // Each filed wire's tiles, each once: counted, then written in place.
  const auto each_tile = [&](auto&& at) {
    auto wide = wide_.begin();
    for (std::uint32_t w = 0; w < drawn.size(); ++w) {
      if (drawn[w] == nullptr) continue;
      if (wide != wide_.end() && *wide == w) {
        ++wide;
        continue;
      }
      for (const auto& [id, e] : drawn[w]->edges) {
        const TileBox t = tiles_of(e, shift_);
        for (std::int64_t ty = t.y0; ty <= t.y1; ++ty)
          for (std::int64_t tx = t.x0; tx <= t.x1; ++tx)
            at(w, static_cast<std::size_t>((ty - ty0_) * width_ + (tx - tx0_)));
      }
    }
  };
  starts_.assign(tiles + 1, 0);
  std::vector<std::uint32_t> last(tiles, NO_WIRE);
  each_tile([&](std::uint32_t w, std::size_t tile) {
    if (last[tile] == w) return;
    last[tile] = w;
    ++starts_[tile + 1];
  });
  for (std::size_t t = 1; t <= tiles; ++t) starts_[t] += starts_[t - 1];
  base::reserve_now(filed_, starts_[tiles]);
  filed_.resize(starts_[tiles]);
  // Each tile's next place; a wire's tiles come wire by wire, so a repeat
  // stands right before it.
  std::vector<std::uint32_t>& next = last;
  std::copy(starts_.begin(), starts_.end() - 1, next.begin());
  each_tile([&](std::uint32_t w, std::size_t tile) {
    if (next[tile] > starts_[tile] && filed_[next[tile] - 1] == w) return;
    filed_[next[tile]++] = w;
  });
}

void WireTiles::add_late(std::uint32_t wire, const presentation::RouteGeometry& g) {
  wires_ = std::max(wires_, wire + 1);
  constexpr std::int64_t EVERYWHERE = std::int64_t{1} << 40;
  if (!joined(g)) {
    late_.push_back({wire, -EVERYWHERE, -EVERYWHERE, EVERYWHERE, EVERYWHERE});
    return;
  }
  for (const auto& [id, e] : g.edges)
    late_.push_back({wire, std::min(e.start.x, e.end.x), std::min(e.start.y, e.end.y), std::max(e.start.x, e.end.x),
                     std::max(e.start.y, e.end.y)});
}

}  // namespace quernel::editor::widget
