#include "editor/widget/solve/wire_tiles.h"

#include "base/huge_pages.h"
#include "editor/widget/wires/cell_point.h"
#include "router/bucket_order.h"

namespace quernel::editor::widget {

void WireTiles::add_leg(std::uint32_t wire, router::Point a, router::Point b) {
  const std::int64_t tx0 = std::int64_t{std::min(a.x.value, b.x.value)} >> SHIFT;
  const std::int64_t tx1 = std::int64_t{std::max(a.x.value, b.x.value)} >> SHIFT;
  const std::int64_t ty0 = std::int64_t{std::min(a.y.value, b.y.value)} >> SHIFT;
  const std::int64_t ty1 = std::int64_t{std::max(a.y.value, b.y.value)} >> SHIFT;
  if ((tx1 - tx0 + 1) * (ty1 - ty0 + 1) > MAX_FILED) {
    wide_.push_back(wire);
    return;
  }
  for (std::int64_t ty = ty0; ty <= ty1; ++ty)
    for (std::int64_t tx = tx0; tx <= tx1; ++tx) filed_.push_back({key(tx, ty), wire});
}

bool WireTiles::joined(const presentation::RouteGeometry& g) {
  if (g.edges.empty()) return false;
  doc::GridPoint at = g.start;
  for (const auto& [id, e] : g.edges) {
    if (e.start != at) return false;
    at = e.end;
  }
  return at == g.end;
}

void WireTiles::add(std::uint32_t wire, const presentation::RouteGeometry& g) {
  wires_ = std::max(wires_, wire + 1);
  if (!joined(g)) {
    wide_.push_back(wire);
    return;
  }
  for (const auto& [id, e] : g.edges) add_leg(wire, to_router(e.start), to_router(e.end));
}

void WireTiles::reserve(std::size_t edges) {
  // A leg mostly stays within a tile or two.
  filed_.reserve(2 * edges);
  base::ask_huge_pages(filed_.data(), filed_.capacity() * sizeof(Filed));
}

void WireTiles::file() {
  // By column, then stably by row: by tile, and within one by wire, as the
  // wires were added in order.
  router::stable_sort_by_key(filed_, [](const Filed& f) { return static_cast<std::int64_t>(f.key & 0xFFFFFFFFu); });
  router::stable_sort_by_key(filed_, [](const Filed& f) { return static_cast<std::int64_t>(f.key >> 32); });
  filed_.erase(std::unique(filed_.begin(), filed_.end(),
                           [](const Filed& a, const Filed& b) { return a.key == b.key && a.wire == b.wire; }),
               filed_.end());
  std::sort(wide_.begin(), wide_.end());
  wide_.erase(std::unique(wide_.begin(), wide_.end()), wide_.end());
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
