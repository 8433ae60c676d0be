#include "editor/widget/lay/materialize_changes.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <unordered_map>
#include <utility>
#include <vector>

#include "editor/edit/describe.h"
#include "editor/gesture/gesture.h"
#include "editor/path.h"
#include "editor/widget/wires/auto_route_crossings.h"
#include "editor/widget/wires/cell_point.h"
#include "editor/widget/view/scope_view.h"
#include "editor/widget/lay/deferred_lay.h"
#include "editor/widget/lay/lattice_cells.h"
#include "editor/widget/lay/materialize_document.h"
#include "editor/widget/wires/materialize_obstacles.h"
#include "editor/widget/wires/materialize_route.h"
#include "editor/widget/wires/reached_wires.h"
#include "editor/widget/view/wire_ends.h"
#include "router/builder.h"
#include "router/point.h"
#include "trace/trace.h"

namespace quernel::editor::widget {
namespace {

using presentation::Crossing;
using presentation::RouteGeometry;
using trace::Level;

using Sites = presentation::Presentation::Sites;

// Files the wire where its geometry runs now, in its owner's scope; a wire
// the document or the geometry lacks is filed nowhere.
void file_wire(Sites& sites, const doc::Document& document,
               const std::unordered_map<doc::RouteId, RouteGeometry>& geometry, doc::RouteId id) {
  const doc::Route* route = document.route(id);
  const auto it = geometry.find(id);
  if (route == nullptr || it == geometry.end()) {
    sites.wires.unfile(id);
    return;
  }
  std::vector<presentation::CellBox> boxes;
  boxes.reserve(it->second.edges.size());
  for (const auto& [edge, e] : it->second.edges) {
    boxes.push_back(presentation::CellBox::of(e.start, e.end));
    sites.widen_rim(route->owner.value, boxes.back());
  }
  sites.wires.refile(id, route->owner.value, boxes);
}

// Files the block by its reach in its parent's scope; a block the document
// lacks is filed nowhere.
void file_block(Sites& sites, doc::DocView view, doc::BlockId id) {
  const doc::Block* block = view.doc.block(id);
  if (block == nullptr) {
    sites.blocks.unfile(id);
    sites.block_reach.erase(id);
    return;
  }
  const Box reach = block_reach(view, id, *block);
  const presentation::CellBox box = reach;
  sites.blocks.refile(id, block->parent.value, std::span(&box, 1));
  sites.block_reach.insert_or_assign(id, box);
  sites.widen_rim(block->parent.value, reach.grown(router::MOAT_REACH));
}

bool same_lay(const RouteGeometry& a, const RouteGeometry& b) {
  return a.start == b.start && a.end == b.end && a.edges == b.edges;
}

std::uint64_t site_key(const Crossing& c) { return router::order_key(router::point(c.pos.x, c.pos.y)); }

class ScopeChange {
 public:
  // `was_reach`: the reach each refiled block was filed with for `before`.
  ScopeChange(doc::DocView view, presentation::Presentation& presentation, const doc::Document& before,
              const DocChanges& changes, doc::BlockId scope, const doc::BlockIndex& members, Sites* sites,
              const std::unordered_map<doc::BlockId, presentation::CellBox>& was_reach)
      : view_(view),
        presentation_(presentation),
        before_(before),
        changes_(changes),
        scope_(scope),
        members_(members),
        path_(scope == doc::ROOT ? BlockPath() : BlockPath({scope})),
        idle_(gesture::Gesture::idle(edit::describe::IDLE, false)),
        d_{.document = view.doc, .index = view.index, .scopes = path_, .presentation = presentation, .gesture = idle_},
        sites_(sites),
        was_reach_(was_reach) {}

  // Lays the reachable wires again, those that need the router with the
  // scope's deferred wires (`deferral`, brought up to the document), and
  // patches the crossings; false (nothing written) when the scope is to be
  // laid whole: some wire needs the router and no sites are filed to tell
  // the lattice's cells by.
  bool run(const std::vector<RouteGeometry>& left, presentation::Presentation::Deferral& deferral) {
    const std::vector<doc::RouteId> candidates =
        reached_wires(view_, before_, changes_, scope_, members_, presentation_.routes.geometry, sites_);
    if (lays_whole(candidates.size(), members_.routes.size())) return false;
    std::vector<std::pair<doc::RouteId, RouteGeometry>> relaid;
    std::vector<doc::RouteId> kept;
    std::vector<AnchoredWire> routed;
    {
      trace::Span span(Level::Info, ROUTING_TARGET, "straighten", {{"routes", candidates.size()}});
      const std::vector<WireEndCells> ends = wire_end_cells(d_, candidates);
      // One index of the obstacles near any of their legs serves them all:
      // a wire's lay reads only those near its own.
      std::vector<Box> legs;
      for (std::size_t i = 0; i < candidates.size(); ++i)
        if (const doc::Route* route = view_.doc.route(candidates[i]); route != nullptr && ends[i].both())
          for (const Box& leg : leg_reach(route->waypoints, *ends[i].both())) legs.push_back(leg);
      const Obstacles near(obstacles_near(legs));
      for (std::size_t i = 0; i < candidates.size(); ++i) {
        const doc::RouteId id = candidates[i];
        RouteGeometry g;
        const Relay done = relay(id, ends[i].both(), near, g);
        if (done == Relay::NeedsRouter) routed.push_back({id, *ends[i].both()});
        if (done == Relay::Laid) relaid.emplace_back(id, std::move(g));
        if (done == Relay::Untouched) kept.push_back(id);
      }
    }
    const bool deferring = !routed.empty() || !deferral.wires.empty();
    if (deferring && sites_ == nullptr) return false;
    auto& geometry = presentation_.routes.geometry;
    Boxes sites;
    std::vector<doc::RouteId> changed;
    for (const RouteGeometry& g : left) sites.add_edges(g);
    // A wire left as it was that joins the scope brings its old edges in.
    for (const doc::RouteId id : kept) {
      const auto it = geometry.find(id);
      if (it == geometry.end() || was_here(id)) continue;
      sites.add_edges(it->second);
      changed.push_back(id);
    }
    for (auto& [id, g] : relaid) write(id, std::move(g), sites, changed);
    keep_loose(deferral, candidates, kept, members_);
    // The deferred wires after every other: the scope's router, when it is
    // built, weighs the others as laid now.
    if (deferring) {
      const ScopeObstacles scope_obstacles{[&](std::span<const Box> reach) { return obstacles_near(reach); },
                                           [&] { return obstacles(); }};
      const Boxes moved = lattice_changes(view_, before_, changes_, scope_, *sites_, was_reach_);
      for (auto& [id, g] : lay_deferred(d_, *sites_, members_, deferral, candidates, routed, moved, scope_obstacles))
        write(id, std::move(g), sites, changed);
    }
    if (!sites.bound) return true;
    std::sort(changed.begin(), changed.end());
    patch_crossings(sites, changed);
    return true;
  }

 private:
  // The scope's obstacles that meet one of the boxes, and maybe a few more
  // near them (those the sites file under the same tiles): a lay asks only
  // of the obstacles near its legs, and more serve it as well.
  std::vector<router::Block> obstacles_near(std::span<const Box> reach) {
    std::vector<router::Block> out;
    if (reach.empty()) return out;
    Box bound = reach.front();
    for (const Box& b : reach) bound.add(b);
    std::optional<std::vector<doc::BlockId>> blocks;
    if (sites_ != nullptr) blocks = filed_near(sites_->blocks, scope_, reach, members_.children);
    if (!blocks) {
      Boxes boxes;
      for (const Box& b : reach) boxes.add(b);
      for (const router::Block& r : obstacles())
        if (boxes.meets(Box::of(r))) out.push_back(r);
      return out;
    }
    out.reserve(blocks->size());
    for (const doc::BlockId id : *blocks)
      if (const doc::Block* block = view_.doc.block(id)) out.push_back(obstacle_block(block->rect));
    for (const router::Block& r : pin_obstacles())
      if (bound.meets(Box::of(r))) out.push_back(r);
    return out;
  }

  // The scope's obstacles, as the full materialization gathers them.
  const std::vector<router::Block>& obstacles() {
    if (obstacles_) return *obstacles_;
    obstacles_.emplace();
    for (const doc::BlockId id : child_blocks(view_.doc, view_.index, d_.scope()))
      obstacles_->push_back(obstacle_block(view_.doc.block(id)->rect));
    const std::vector<router::Block>& pins = pin_obstacles();
    obstacles_->insert(obstacles_->end(), pins.begin(), pins.end());
    return *obstacles_;
  }

  // The obstacles of the scope block's own pins, in their order.
  const std::vector<router::Block>& pin_obstacles() {
    if (pins_) return *pins_;
    pins_.emplace();
    for (const auto& [id, pin] : d_.block_pins(d_.scope())) pins_->push_back(obstacle_block(pin->rect));
    return *pins_;
  }

  // Whether the wire belonged to the scope in `before`.
  bool was_here(doc::RouteId id) const {
    const doc::Route* was = before_.route(id);
    return was != nullptr && was->owner == scope_;
  }

  // Writes a wire laid again, unless it lies as it lay; the sites of its old
  // and new edges are where crossings may change.
  void write(doc::RouteId id, RouteGeometry&& g, Boxes& sites, std::vector<doc::RouteId>& changed) {
    auto& geometry = presentation_.routes.geometry;
    const auto it = geometry.find(id);
    const bool here = it != geometry.end() && was_here(id);
    if (here && same_lay(it->second, g)) return;
    if (here) sites.add_edges(it->second);
    sites.add_edges(g);
    changed.push_back(id);
    geometry.insert_or_assign(id, std::move(g));
    if (sites_ != nullptr) file_wire(*sites_, view_.doc, geometry, id);
  }

  enum class Relay { Laid, Untouched, NeedsRouter };

  // The wire laid from its stored corners between its end cells into `g`
  // against `near`, which holds every obstacle near its legs (all that can
  // cover a corner or block or hug a leg: `leg_reach`).
  // A wire the document lacks or without both anchors keeps its geometry,
  // as the full materialization leaves it.
  Relay relay(doc::RouteId id, std::optional<Anchors> ends, const Obstacles& near, RouteGeometry& g) {
    auto& geometry = presentation_.routes.geometry;
    const auto it = geometry.find(id);
    const doc::Route* route = view_.doc.route(id);
    if (route == nullptr || !ends) return Relay::Untouched;
    g = it == geometry.end() ? RouteGeometry{} : it->second;
    if (!lay_route(route->waypoints, g, *ends, near, nullptr)) return Relay::NeedsRouter;
    return Relay::Laid;
  }

  // The crossings of every wire meeting a changed wire's old or new
  // edges: at the sites on those edges they are recomputed among exactly
  // the wires through them; elsewhere they stay as they were. A changed
  // wire lies wholly on such sites.
  void patch_crossings(const Boxes& sites, const std::vector<doc::RouteId>& changed) {
    auto& geometry = presentation_.routes.geometry;
    std::vector<doc::RouteId> near;
    for (const doc::RouteId id : wires_near(sites, scope_, members_, sites_)) {
      const auto it = geometry.find(id);
      if (it != geometry.end() && sites.meets_edges(it->second)) near.push_back(id);
    }
    for (const doc::RouteId id : changed)
      if (geometry.contains(id)) near.push_back(id);
    std::sort(near.begin(), near.end());
    near.erase(std::unique(near.begin(), near.end()), near.end());

    trace::Span span(Level::Info, ROUTING_TARGET, "crossings", {{"routes", near.size()}});
    std::vector<std::vector<Crossing>> lists = route_crossing_lists(near, geometry);
    for (std::size_t i = 0; i < near.size(); ++i) {
      RouteGeometry& g = geometry.find(near[i])->second;
      if (std::binary_search(changed.begin(), changed.end(), near[i])) {
        g.crossings = std::move(lists[i]);
        continue;
      }
      std::vector<Crossing> merged;
      merged.reserve(g.crossings.size() + lists[i].size());
      auto fresh = lists[i].begin();
      for (const Crossing& c : g.crossings) {
        if (sites.holds(c.pos)) continue;
        for (; fresh != lists[i].end() && site_key(*fresh) < site_key(c); ++fresh)
          if (sites.holds(fresh->pos)) merged.push_back(*fresh);
        merged.push_back(c);
      }
      for (; fresh != lists[i].end(); ++fresh)
        if (sites.holds(fresh->pos)) merged.push_back(*fresh);
      g.crossings = std::move(merged);
    }
  }

  doc::DocView view_;
  presentation::Presentation& presentation_;
  const doc::Document& before_;
  const DocChanges& changes_;
  doc::BlockId scope_;
  const doc::BlockIndex& members_;
  BlockPath path_;
  gesture::Gesture idle_;
  ScopeView d_;
  std::optional<std::vector<router::Block>> obstacles_;
  std::optional<std::vector<router::Block>> pins_;
  Sites* sites_;
  const std::unordered_map<doc::BlockId, presentation::CellBox>& was_reach_;
};

}  // namespace

bool lays_whole(std::size_t reached, std::size_t wires) {
  // Laid whole, every wire is laid against one index of all the obstacles,
  // several times faster a wire than one by one.
  constexpr std::size_t MOST_ONE_BY_ONE = 64;
  constexpr std::size_t SHARE = 8;
  return reached > MOST_ONE_BY_ONE && reached * SHARE > wires;
}

void file_sites(doc::DocView view, presentation::Presentation& presentation) {
  auto& routes = presentation.routes;
  Sites& sites = routes.sites.emplace();
  sites.stamp = view.doc.stamp();
  for (const auto& [id, g] : routes.geometry) file_wire(sites, view.doc, routes.geometry, id);
  for (const auto& [id, block] : view.doc.content().blocks) file_block(sites, view, id);
}

void materialize_changes(doc::DocView view, presentation::Presentation& presentation, const doc::Document& before,
                         const DocChanges& changes) {
  auto& routes = presentation.routes;
  // Sites filed for `before` are brought along; any others are dropped
  // and the scopes walked whole.
  Sites* sites = routes.sites && routes.sites->stamp == before.stamp() ? &*routes.sites : nullptr;
  if (sites == nullptr) routes.sites.reset();
  // A block is filed by its reach, which its pins' slots move: the owners
  // of changed pins are filed again too, and what each was filed with is
  // kept for the lattice's cells it changed.
  std::unordered_map<doc::BlockId, presentation::CellBox> was_reach;
  if (sites != nullptr) {
    std::vector<doc::BlockId> refiled = changes.blocks;
    for (const doc::PinId id : changes.pins)
      for (const doc::Pin* pin : {before.pin(id), view.doc.pin(id)})
        if (pin != nullptr && pin->owner != doc::ROOT) refiled.push_back(pin->owner);
    std::ranges::sort(refiled);
    refiled.erase(std::ranges::unique(refiled).begin(), refiled.end());
    for (const doc::BlockId id : refiled) {
      if (const auto it = sites->block_reach.find(id); it != sites->block_reach.end()) was_reach.emplace(id, it->second);
      file_block(*sites, view, id);
    }
  }
  // The last geometry of each wire that left a scope, for the crossings
  // of the wires it met there.
  std::unordered_map<doc::BlockId, std::vector<RouteGeometry>> left;
  for (const doc::RouteId id : changes.routes) {
    const doc::Route* was = before.route(id);
    const doc::Route* now = view.doc.route(id);
    if (was == nullptr || (now != nullptr && now->owner == was->owner)) continue;
    if (const auto it = routes.geometry.find(id); it != routes.geometry.end()) left[was->owner].push_back(it->second);
  }
  for (const doc::RouteId id : changes.gone) routes.geometry.erase(id);

  std::vector<doc::BlockId> whole;
  for (const doc::BlockId scope : changes.scopes) {
    const doc::BlockIndex* members = view.index.scope(scope);
    const auto known = routes.deferred.find(scope);
    if (members == nullptr || members->routes.empty() || known == routes.deferred.end()) {
      whole.push_back(scope);
      continue;
    }
    static const std::vector<RouteGeometry> none;
    const auto it = left.find(scope);
    // Brought up on a copy, kept once the scope is laid.
    presentation::Presentation::Deferral deferral = known->second;
    if (!ScopeChange(view, presentation, before, changes, scope, *members, sites, was_reach)
             .run(it == left.end() ? none : it->second, deferral)) {
      whole.push_back(scope);
      continue;
    }
    if (deferral.wires.empty()) {
      routes.straight.insert(scope);
    } else {
      routes.straight.erase(scope);
    }
    known->second = std::move(deferral);
  }
  materialize_scopes(view, presentation, whole);
  if (sites == nullptr) return;
  std::vector<doc::BlockId> filed;
  for (const doc::BlockId scope : whole)
    if (const doc::BlockIndex* members = view.index.scope(scope)) {
      for (const doc::RouteId id : members->routes) file_wire(*sites, view.doc, routes.geometry, id);
      filed.push_back(scope);
    }
  // A changed wire of a scope filed whole is filed already.
  std::ranges::sort(filed);
  for (const doc::RouteId id : changes.routes) {
    const doc::Route* route = view.doc.route(id);
    if (route == nullptr || !std::ranges::binary_search(filed, route->owner))
      file_wire(*sites, view.doc, routes.geometry, id);
  }
  sites->stamp = view.doc.stamp();
}

void file_scope_sites(doc::DocView view, Sites& sites, const std::unordered_map<doc::RouteId, RouteGeometry>& geometry,
                      doc::BlockId scope) {
  const doc::BlockIndex* members = view.index.scope(scope);
  if (members == nullptr) return;
  for (const doc::RouteId id : members->routes) file_wire(sites, view.doc, geometry, id);
  for (const doc::BlockId id : members->children) file_block(sites, view, id);
}

}  // namespace quernel::editor::widget
