#include "editor/widget/solve/wire_tiles.h"

#include "editor/widget/wires/cell_point.h"
#include "editor/widget/wires/materialize_promote.h"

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

void WireTiles::add(std::uint32_t wire, const presentation::RouteGeometry& g) {
  wires_ = std::max(wires_, wire + 1);
  for (const auto& [id, e] : g.edges) add_leg(wire, to_router(e.start), to_router(e.end));
  const std::vector<router::Point> chain = drawn_corners(g);
  for (std::size_t i = 1; i < chain.size(); ++i) add_leg(wire, chain[i - 1], chain[i]);
  if (chain.size() == 1) add_leg(wire, chain.front(), chain.front());
}

void WireTiles::file() {
  std::sort(filed_.begin(), filed_.end(), [](const Filed& a, const Filed& b) {
    return a.key != b.key ? a.key < b.key : a.wire < b.wire;
  });
  filed_.erase(std::unique(filed_.begin(), filed_.end(),
                           [](const Filed& a, const Filed& b) { return a.key == b.key && a.wire == b.wire; }),
               filed_.end());
  std::sort(wide_.begin(), wide_.end());
  wide_.erase(std::unique(wide_.begin(), wide_.end()), wide_.end());
}

void WireTiles::add_late(std::uint32_t wire, const presentation::RouteGeometry& g) {
  wires_ = std::max(wires_, wire + 1);
  const auto leg = [&](router::Point a, router::Point b) {
    late_.push_back({wire, std::min(a.x.value, b.x.value), std::min(a.y.value, b.y.value), std::max(a.x.value, b.x.value),
                     std::max(a.y.value, b.y.value)});
  };
  for (const auto& [id, e] : g.edges) leg(to_router(e.start), to_router(e.end));
  const std::vector<router::Point> chain = drawn_corners(g);
  for (std::size_t i = 1; i < chain.size(); ++i) leg(chain[i - 1], chain[i]);
  if (chain.size() == 1) leg(chain.front(), chain.front());
}

}  // namespace quernel::editor::widget
