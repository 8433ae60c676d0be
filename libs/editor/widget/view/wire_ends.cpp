/*
 * Gathers both pins of every wire the read document holds into one list, so `ScopeView::anchors`
 * places them all in one pass. Each wire then gets back its pair of cells by position. A wire the
 * document lacks adds no pins and keeps two empty ends.
 */
#include "editor/widget/view/wire_ends.h"

#include <cstddef>

#include "doc/grid_bridge.h"
#include "editor/widget/view/scope_view.h"

namespace quernel::editor::widget {

std::optional<Anchors> WireEndCells::both() const {
  if (!from || !to) return std::nullopt;
  return Anchors{*from, *to};
}

std::vector<WireEndCells> wire_end_cells(const ScopeView& d, std::span<const doc::RouteId> ids) {
  const doc::Document& doc = d.read().doc;
  // Each held wire's two pins, side by side (each wire looked up once).
  std::vector<doc::PinId> pins;
  pins.reserve(2 * ids.size());
  std::vector<bool> held(ids.size(), false);
  for (std::size_t i = 0; i < ids.size(); ++i)
    if (const doc::Route* route = doc.route(ids[i])) {
      held[i] = true;
      pins.push_back(route->from);
      pins.push_back(route->to);
    }
  const std::vector<std::optional<geom::Pos2>> at = d.anchors(pins);
  const auto cell = [](const std::optional<geom::Pos2>& p) -> std::optional<doc::GridPoint> {
    if (!p) return std::nullopt;
    return doc::grid_point_of(*p);
  };
  std::vector<WireEndCells> out(ids.size());
  std::size_t next = 0;
  // `next` steps two per held wire, just as pins were pushed in pairs above, so a skipped wire
  // uses no anchors and later wires stay aligned.
  for (std::size_t i = 0; i < ids.size(); ++i) {
    if (!held[i]) continue;
    out[i] = {cell(at[next]), cell(at[next + 1])};
    next += 2;
  }
  return out;
}

}  // namespace quernel::editor::widget
