#include "editor/widget/lay/deferred_lay.h"

#include <algorithm>
#include <cstddef>
#include <optional>

#include "editor/widget/lay/lattice_cells.h"
#include "editor/widget/wires/cell_point.h"
#include "editor/widget/wires/materialize_obstacles.h"
#include "editor/widget/wires/materialize_route.h"
#include "editor/widget/wires/reached_wires.h"
#include "editor/widget/wires/wire_detour.h"
#include "router/builder.h"
#include "trace/trace.h"

namespace quernel::editor::widget {
namespace {

using presentation::RouteGeometry;
using DeferredWire = presentation::Presentation::DeferredWire;

bool meets_any(const Boxes& boxes, const std::vector<presentation::CellBox>& reach) {
  return std::ranges::any_of(reach, [&](const presentation::CellBox& b) { return boxes.meets(Box{b}); });
}

}  // namespace

Boxes lattice_changes(doc::DocView view, const doc::Document& before, const DocChanges& changes, doc::BlockId scope,
                      const presentation::Presentation::Sites& sites,
                      const std::unordered_map<doc::BlockId, presentation::CellBox>& was_reach) {
  Boxes out;
  // Out to the outermost moat ring, which the block seeds too.
  const auto around = [&](const Box& b) { out.add(b.grown(router::MOAT_REACH)); };
  const auto reach_in = [&](const auto& filed, doc::BlockId id, const doc::Block& record) {
    const auto it = filed.find(id);
    around(it == filed.end() ? obstacle_of(record.rect) : Box{it->second});
  };
  std::vector<doc::BlockId> blocks = changes.blocks;
  // Blocks refiled for their pins' sake changed where they seed.
  for (const auto& [id, box] : was_reach) blocks.push_back(id);
  std::ranges::sort(blocks);
  blocks.erase(std::ranges::unique(blocks).begin(), blocks.end());
  for (const doc::BlockId id : blocks) {
    if (const doc::Block* was = before.block(id); was != nullptr && was->parent == scope) reach_in(was_reach, id, *was);
    if (const doc::Block* now = view.doc.block(id); now != nullptr && now->parent == scope)
      reach_in(sites.block_reach, id, *now);
  }
  for (const doc::PinId id : changes.pins)
    for (const doc::Pin* pin : {before.pin(id), view.doc.pin(id)})
      if (pin != nullptr && pin->owner == scope) around(obstacle_of(pin->rect));
  // Stored corners are lattice points.
  for (const doc::RouteId id : changes.routes)
    for (const doc::Route* route : {before.route(id), view.doc.route(id)})
      if (route != nullptr && route->owner == scope)
        for (const doc::Waypoint& w : route->waypoints) out.add(Box::of(w.pos, w.pos));
  return out;
}

void keep_loose(presentation::Presentation::Deferral& deferral, std::span<const doc::RouteId> reached,
                std::span<const doc::RouteId> anchorless, const doc::BlockIndex& members) {
  std::erase_if(deferral.loose, [&](doc::RouteId id) {
    return std::ranges::binary_search(reached, id) || !members.routes.contains(id);
  });
  deferral.loose.insert(deferral.loose.end(), anchorless.begin(), anchorless.end());
  std::ranges::sort(deferral.loose);
}

std::vector<std::pair<doc::RouteId, RouteGeometry>> lay_deferred(
    const ScopeView& d, const presentation::Presentation::Sites& sites, const doc::BlockIndex& members,
    presentation::Presentation::Deferral& deferral, std::span<const doc::RouteId> reached,
    std::span<const AnchoredWire> routed, const Boxes& changes, const ScopeObstacles& obstacles) {
  const auto is_reached = [&](doc::RouteId id) { return std::ranges::binary_search(reached, id); };
  // The deferred wires' ends are lattice points too: those that leave or
  // come, or may have moved, change the lattice where they stand.
  Boxes moved = changes;
  const auto ends_of = [&](const DeferredWire& w) {
    moved.add(Box::of(w.start, w.start));
    moved.add(Box::of(w.end, w.end));
  };
  // Both lists ascend; so does the merge.
  std::vector<DeferredWire> now;
  now.reserve(deferral.wires.size() + routed.size());
  std::size_t next = 0;
  const auto take_routed_below = [&](std::optional<doc::RouteId> bound) {
    for (; next < routed.size() && (!bound || routed[next].id < *bound); ++next) {
      const AnchoredWire& a = routed[next];
      now.push_back({a.id, a.cells.start, a.cells.end, std::nullopt});
      ends_of(now.back());
    }
  };
  for (DeferredWire& w : deferral.wires) {
    take_routed_below(w.id);
    if (is_reached(w.id) || !members.routes.contains(w.id)) {
      ends_of(w);
      continue;
    }
    now.push_back(std::move(w));
  }
  take_routed_below(std::nullopt);

  // Laid again: those just deferred, those whose reach is not known, and
  // those the change meets.
  std::vector<std::size_t> again;
  for (std::size_t k = 0; k < now.size(); ++k)
    if (!now[k].reach || meets_any(moved, *now[k].reach)) again.push_back(k);
  deferral.wires = std::move(now);
  if (again.empty()) return {};
  std::vector<DeferredWire>& wires = deferral.wires;

  const doc::Document& doc = d.read().doc;
  const auto& geometry = d.presentation.routes.geometry;
  std::vector<std::pair<doc::RouteId, RouteGeometry>> out;
  bool searched = false;
  {
    trace::Span span(trace::Level::Info, ROUTING_TARGET, "off_lattice", {{"routes", again.size()}});
    std::vector<doc::RouteId> unfiled = deferral.loose;
    std::vector<Anchors> ends;
    for (const DeferredWire& w : wires) {
      unfiled.push_back(w.id);
      ends.push_back({w.start, w.end});
    }
    LatticeCells cells(d, sites, unfiled, ends);
    // Besides the lattice, each wire reads the obstacles near its legs: one
    // index of those near any of them serves them all.
    std::vector<std::vector<Box>> legs;
    std::vector<Box> near_legs;
    for (const std::size_t k : again) {
      legs.push_back(leg_reach(doc.route(wires[k].id)->waypoints, {wires[k].start, wires[k].end}));
      near_legs.insert(near_legs.end(), legs.back().begin(), legs.back().end());
    }
    const Obstacles near(obstacles.near(near_legs));
    for (std::size_t i = 0; i < again.size(); ++i) {
      DeferredWire& w = wires[again[i]];
      const doc::Route* route = doc.route(w.id);
      const Anchors cells_at{w.start, w.end};
      Boxes looked;
      const auto off = [&](router::Point p) { return cells.node(p, looked) == router::Maybe::No; };
      const auto it = geometry.find(w.id);
      RouteGeometry g = it == geometry.end() ? RouteGeometry{} : it->second;
      if (!lay_route_off_lattice(route->waypoints, g, cells_at, near, off)) {
        searched = true;
        break;
      }
      std::vector<presentation::CellBox> reach(legs[i].begin(), legs[i].end());
      // Round a shape the plain L path runs through, as a whole lay does,
      // over the obstacles of the cells a way round can read, which the
      // wire's reach takes in.
      if (legs_inside(drawn_corners(g), near) > 0) {
        const Box wide = way_round_reach(drawn_corners(g));
        const Obstacles round_near(obstacles.near(std::span(&wide, 1)));
        bool refused = false;
        lay_round(route->waypoints, g, round_near, [&](std::span<const doc::Waypoint> round, RouteGeometry& laid) {
          if (lay_route_off_lattice(round, laid, cells_at, round_near, off)) return true;
          refused = true;
          return false;
        });
        if (refused) {
          searched = true;
          break;
        }
        reach.push_back(wide);
      }
      reach.insert(reach.end(), looked.boxes.begin(), looked.boxes.end());
      w.reach = std::move(reach);
      out.emplace_back(w.id, std::move(g));
    }
  }
  if (!searched) return out;

  // A leg the lattice would search: every deferred wire goes on the
  // scope's router, as a whole materialization lays them, and is laid
  // again at the next refresh. Laid on the presentation's geometry, which
  // is then put back for the caller to write.
  out.clear();
  auto& written = d.presentation.routes.geometry;
  std::vector<AnchoredWire> all;
  std::vector<std::optional<RouteGeometry>> was;
  for (DeferredWire& w : wires) {
    w.reach.reset();
    all.push_back({w.id, {w.start, w.end}});
    const auto it = written.find(w.id);
    was.push_back(it == written.end() ? std::nullopt : std::optional<RouteGeometry>(it->second));
  }
  const std::vector<doc::RouteId> ids(members.routes.begin(), members.routes.end());
  route_deferred(d, ids, all, Obstacles(obstacles.all()));
  for (std::size_t k = 0; k < wires.size(); ++k) {
    const auto it = written.find(wires[k].id);
    if (it == written.end()) continue;
    out.emplace_back(wires[k].id, std::move(it->second));
    if (was[k]) {
      it->second = std::move(*was[k]);
    } else {
      written.erase(it);
    }
  }
  return out;
}

}  // namespace quernel::editor::widget
