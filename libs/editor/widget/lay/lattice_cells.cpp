#include "editor/widget/lay/lattice_cells.h"

#include <algorithm>
#include <array>
#include <utility>

#include "base/numeric.h"
#include "editor/shape/from_document.h"
#include "editor/shape/obstacles.h"
#include "editor/shape/shape_id.h"
#include "editor/widget/wires/cell_point.h"
#include "editor/widget/wires/reached_wires.h"
#include "router/builder.h"
#include "router/line_stops.h"

namespace quernel::editor::widget {
namespace {

// How far along a line, either way, a cell's row and column are first
// looked at, and the farthest they are looked at before the cell is left
// to the lattice: each look takes in four times the cells of the last.
constexpr std::int32_t FIRST_LOOK = 24;
constexpr std::int32_t LAST_LOOK = FIRST_LOOK << 6;

std::int32_t narrowed(std::int64_t v) { return base::saturating_narrow<std::int32_t>(v); }

// A line's coordinate (its row's y, its column's x) and a place along it.
std::int64_t line_of(bool row, router::Point p) { return row ? p.y.value : p.x.value; }
std::int64_t along_of(bool row, router::Point p) { return row ? p.x.value : p.y.value; }

// The seeds a routing shape standing at `r` puts into the lattice: its
// moat, and the one beyond each pin it lists (as `router_inputs` adds them).
std::vector<router::ChannelSeed> shape_seeds(const router::Block& obstacle, const ShapeItem& shape) {
  std::vector<router::ChannelSeed> out = pin_seeds(shape);
  const auto moat = router::moat_seeds(obstacle);
  out.insert(out.end(), moat.begin(), moat.end());
  return out;
}

router::Block obstacle_at(const geom::Rect& r) {
  const router::Block b = shape::obstacle_rect(r);
  return router::Block::from_corners(b.x0, b.y0, b.x1, b.y1);
}

}  // namespace

Box block_reach(doc::DocView view, doc::BlockId id, const doc::Block& record) {
  Box out = obstacle_of(record.rect);
  const ShapeItem shape{shape::ShapeId::rect(id), shape::ShapeRef{shape::block_shape(view, id, record)}};
  for (const router::ChannelSeed& seed : pin_seeds(shape)) out.add(Box::of({seed.x, seed.y}, {seed.x, seed.y}));
  return out;
}

LatticeCells::LatticeCells(const ScopeView& d, const presentation::Presentation::Sites& sites,
                           std::span<const doc::RouteId> unfiled, std::span<const Anchors> ends)
    : d_(d), sites_(sites), scope_(d.scope_key()), unfiled_(unfiled.begin(), unfiled.end()) {
  std::ranges::sort(unfiled_);
  for (const Anchors& a : ends) {
    points_.push_back(to_router(a.start));
    points_.push_back(to_router(a.end));
  }
  const doc::Document& doc = d.read().doc;
  for (const doc::RouteId id : unfiled_)
    if (const doc::Route* route = doc.route(id))
      for (const doc::Waypoint& w : route->waypoints) points_.push_back(to_router(w.pos));
  // The scope's own ports: few, and filed in no site.
  for (auto& [id, port] : d.ports_layer()) {
    const ShapeItem shape{id, shape::ShapeRef{std::move(port)}};
    const router::Block obstacle = obstacle_at(shape.second.gui_rect());
    ports_.push_back({obstacle, shape_seeds(obstacle, shape)});
  }
}

const LatticeCells::Inputs* LatticeCells::block_inputs(doc::BlockId id) {
  auto [at, fresh] = blocks_.try_emplace(id);
  if (fresh) {
    const doc::DocView view = d_.read();
    const doc::Block* record = view.doc.block(id);
    // A site filed for a block no longer the scope's is passed over.
    if (record != nullptr && record->parent == scope_) {
      const ShapeItem shape{shape::ShapeId::rect(id), shape::ShapeRef{shape::block_shape(view, id, *record)}};
      const router::Block obstacle = obstacle_at(shape.second.gui_rect());
      at->second.emplace(Inputs{obstacle, shape_seeds(obstacle, shape)});
    }
  }
  return at->second ? &*at->second : nullptr;
}

router::LineSight LatticeCells::sight(bool row, std::int32_t line, std::int32_t at, std::int32_t reach) {
  router::LineSight out;
  out.seen = {std::int64_t{at} - reach, std::int64_t{at} + reach};
  const auto within = [&](std::int64_t v) { return out.seen.lo <= v && v <= out.seen.hi; };
  const auto take = [&](const Inputs& in) {
    if (const auto stop = router::stop_on(in.obstacle, row, line); stop && stop->lo <= out.seen.hi && out.seen.lo <= stop->hi)
      out.stops.push_back(*stop);
    // A row grows from horizontal seeds, a column from vertical ones.
    for (const router::ChannelSeed& s : in.seeds) {
      if (s.vertical == row) continue;
      const router::Point p = router::point(s.x, s.y);
      if (line_of(row, p) == line && within(along_of(row, p))) out.seeds.push_back(along_of(row, p));
    }
  };
  // Every block whose stop, moat or pin seeds can meet the stretch.
  const std::int32_t lo = narrowed(out.seen.lo - 1);
  const std::int32_t hi = narrowed(out.seen.hi + 1);
  const std::int32_t across_lo = narrowed(std::int64_t{line} - router::MOAT_REACH);
  const std::int32_t across_hi = narrowed(std::int64_t{line} + router::MOAT_REACH);
  const presentation::CellBox near = row ? presentation::CellBox{lo, across_lo, hi, across_hi}
                                         : presentation::CellBox{across_lo, lo, across_hi, hi};
  std::vector<doc::BlockId> blocks;
  if (!sites_.blocks.near(scope_.value, near, [&](doc::BlockId id) { blocks.push_back(id); })) {
    // Too wide to ask tile by tile: left unseen, so nothing is told.
    out.seen = {at, at};
    return out;
  }
  std::ranges::sort(blocks);
  blocks.erase(std::ranges::unique(blocks).begin(), blocks.end());
  for (const doc::BlockId id : blocks)
    if (const Inputs* in = block_inputs(id)) take(*in);
  for (const Inputs& port : ports_) take(port);

  // A lattice point seeds its row and its column.
  const auto take_point = [&](router::Point p) {
    if (line_of(row, p) == line && within(along_of(row, p))) out.seeds.push_back(along_of(row, p));
  };
  for (const router::Point p : points_) take_point(p);
  const presentation::CellBox on = row ? presentation::CellBox{narrowed(out.seen.lo), line, narrowed(out.seen.hi), line}
                                       : presentation::CellBox{line, narrowed(out.seen.lo), line, narrowed(out.seen.hi)};
  const std::optional<std::vector<doc::RouteId>> wires = sites_.wires.near_all(scope_.value, std::span(&on, 1));
  if (!wires) {
    out.seen = {at, at};
    return out;
  }
  const doc::Document& doc = d_.read().doc;
  for (const doc::RouteId id : *wires) {
    if (std::ranges::binary_search(unfiled_, id)) continue;
    const doc::Route* route = doc.route(id);
    if (route == nullptr || route->owner != scope_) continue;
    for (const doc::Waypoint& w : route->waypoints) take_point(to_router(w.pos));
  }
  return out;
}

router::Maybe LatticeCells::node(router::Point p, Boxes& looked) {
  using router::Maybe;
  const auto unsure = [](const router::OnLine& on) { return on.ends == Maybe::Unknown || on.through == Maybe::Unknown; };
  std::array<std::int32_t, 2> reach{FIRST_LOOK, FIRST_LOOK};  // row, column
  std::array<router::OnLine, 2> on{};
  std::array<bool, 2> stale{true, true};
  Maybe answer = Maybe::Unknown;
  for (;;) {
    for (const bool row : {true, false}) {
      const std::size_t k = row ? 0 : 1;
      if (!stale[k]) continue;
      const auto line = static_cast<std::int32_t>(line_of(row, p));
      const auto at = static_cast<std::int32_t>(along_of(row, p));
      on[k] = router::on_line(sight(row, line, at, reach[k]), at);
      stale[k] = false;
    }
    answer = router::lattice_node(on[0], on[1]);
    if (answer != Maybe::Unknown) break;
    bool wider = false;
    for (const std::size_t k : {0u, 1u}) {
      if (!unsure(on[k]) || reach[k] >= LAST_LOOK) continue;
      reach[k] *= 4;
      stale[k] = true;
      wider = true;
    }
    if (!wider) break;
  }
  const doc::GridPoint c = to_grid(p);
  looked.add(Box{{narrowed(std::int64_t{c.x} - reach[0]), c.y, narrowed(std::int64_t{c.x} + reach[0]), c.y}});
  looked.add(Box{{c.x, narrowed(std::int64_t{c.y} - reach[1]), c.x, narrowed(std::int64_t{c.y} + reach[1])}});
  return answer;
}

}  // namespace quernel::editor::widget
