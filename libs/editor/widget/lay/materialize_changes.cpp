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
#include "editor/widget/lay/materialize_document.h"
#include "editor/widget/wires/materialize_obstacles.h"
#include "editor/widget/wires/materialize_route.h"
#include "editor/widget/wires/reached_wires.h"
#include "editor/widget/view/wire_ends.h"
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
  for (const auto& [edge, e] : it->second.edges) boxes.push_back(presentation::CellBox::of(e.start, e.end));
  sites.wires.refile(id, route->owner.value, boxes);
}

void file_block(Sites& sites, const doc::Document& document, doc::BlockId id) {
  const doc::Block* block = document.block(id);
  if (block == nullptr) {
    sites.blocks.unfile(id);
    return;
  }
  const presentation::CellBox box = obstacle_of(block->rect);
  sites.blocks.refile(id, block->parent.value, std::span(&box, 1));
}

bool same_lay(const RouteGeometry& a, const RouteGeometry& b) {
  return a.start == b.start && a.end == b.end && a.edges == b.edges;
}

std::uint64_t site_key(const Crossing& c) { return router::order_key(router::point(c.pos.x, c.pos.y)); }

class ScopeChange {
 public:
  ScopeChange(doc::DocView view, presentation::Presentation& presentation, const doc::Document& before,
              const DocChanges& changes, doc::BlockId scope, const doc::BlockIndex& members, Sites* sites)
      : view_(view),
        presentation_(presentation),
        before_(before),
        changes_(changes),
        scope_(scope),
        members_(members),
        path_(scope == doc::ROOT ? BlockPath() : BlockPath({scope})),
        idle_(gesture::Gesture::idle(edit::describe::IDLE, false)),
        d_{.document = view.doc, .index = view.index, .scopes = path_, .presentation = presentation, .gesture = idle_},
        sites_(sites) {}

  // Lays the reachable wires again without a router and patches the
  // crossings; false (nothing written) when a wire needs the router.
  bool run(const std::vector<RouteGeometry>& left) {
    const std::vector<doc::RouteId> candidates =
        reached_wires(view_, before_, changes_, scope_, members_, presentation_.routes.geometry, sites_);
    std::vector<std::pair<doc::RouteId, RouteGeometry>> relaid;
    std::vector<doc::RouteId> kept;
    {
      trace::Span span(Level::Info, ROUTING_TARGET, "straighten", {{"routes", candidates.size()}});
      const std::vector<WireEndCells> ends = wire_end_cells(d_, candidates);
      for (std::size_t i = 0; i < candidates.size(); ++i) {
        const doc::RouteId id = candidates[i];
        RouteGeometry g;
        const Relay done = relay(id, ends[i].both(), g);
        if (done == Relay::NeedsRouter) return false;
        if (done == Relay::Laid) relaid.emplace_back(id, std::move(g));
        if (done == Relay::Untouched) kept.push_back(id);
      }
    }
    auto& geometry = presentation_.routes.geometry;
    const auto was_here = [&](doc::RouteId id) {
      const doc::Route* was = before_.route(id);
      return was != nullptr && was->owner == scope_;
    };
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
    for (auto& [id, g] : relaid) {
      const auto it = geometry.find(id);
      const bool here = it != geometry.end() && was_here(id);
      if (here && same_lay(it->second, g)) continue;
      if (here) sites.add_edges(it->second);
      sites.add_edges(g);
      changed.push_back(id);
      geometry.insert_or_assign(id, std::move(g));
      if (sites_ != nullptr) file_wire(*sites_, view_.doc, geometry, id);
    }
    if (!sites.bound) return true;
    std::sort(changed.begin(), changed.end());
    patch_crossings(sites, changed);
    return true;
  }

 private:
  // The scope's obstacles that meet the box, in the order the full
  // materialization gathers them: its child blocks ascending, then its own
  // pins in their order.
  std::vector<router::Block> obstacles_near(const Box& reach) {
    std::vector<router::Block> out;
    std::optional<std::vector<doc::BlockId>> blocks;
    if (sites_ != nullptr) blocks = filed_near(sites_->blocks, scope_, std::span(&reach, 1), members_.children);
    if (!blocks) {
      for (const router::Block& r : obstacles())
        if (Box::of(r).meets(reach)) out.push_back(r);
      return out;
    }
    for (const doc::BlockId id : *blocks)
      if (const doc::Block* block = view_.doc.block(id)) {
        const router::Block r = obstacle_block(block->rect);
        if (Box::of(r).meets(reach)) out.push_back(r);
      }
    for (const router::Block& r : pin_obstacles())
      if (Box::of(r).meets(reach)) out.push_back(r);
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

  enum class Relay { Laid, Untouched, NeedsRouter };

  // The wire laid from its stored corners between its end cells into `g`
  // against the obstacles near its legs (all that can block or hug them).
  // A wire the document lacks or without both anchors keeps its geometry,
  // as the full materialization leaves it.
  Relay relay(doc::RouteId id, std::optional<Anchors> ends, RouteGeometry& g) {
    auto& geometry = presentation_.routes.geometry;
    const auto it = geometry.find(id);
    const doc::Route* route = view_.doc.route(id);
    if (route == nullptr || !ends) return Relay::Untouched;
    const Anchors cells = *ends;
    Box reach = Box::of(cells.start, cells.end);
    for (const doc::Waypoint& w : route->waypoints) reach.add(Box::of(w.pos, w.pos));
    reach = reach.grown(REACH);
    std::vector<router::Block> near = obstacles_near(reach);
    g = it == geometry.end() ? RouteGeometry{} : it->second;
    if (!lay_route(route->waypoints, g, cells, Obstacles(std::move(near)), nullptr)) return Relay::NeedsRouter;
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
};

}  // namespace

void file_sites(doc::DocView view, presentation::Presentation& presentation) {
  auto& routes = presentation.routes;
  Sites& sites = routes.sites.emplace();
  sites.stamp = view.doc.stamp();
  for (const auto& [id, g] : routes.geometry) file_wire(sites, view.doc, routes.geometry, id);
  for (const auto& [id, block] : view.doc.content().blocks) file_block(sites, view.doc, id);
}

void materialize_changes(doc::DocView view, presentation::Presentation& presentation, const doc::Document& before,
                         const DocChanges& changes) {
  auto& routes = presentation.routes;
  // Sites filed for `before` are brought along; any others are dropped
  // and the scopes walked whole.
  Sites* sites = routes.sites && routes.sites->stamp == before.stamp() ? &*routes.sites : nullptr;
  if (sites == nullptr) routes.sites.reset();
  if (sites != nullptr)
    for (const doc::BlockId id : changes.blocks) file_block(*sites, view.doc, id);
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
    if (members == nullptr || members->routes.empty() || !routes.straight.contains(scope)) {
      whole.push_back(scope);
      continue;
    }
    static const std::vector<RouteGeometry> none;
    const auto it = left.find(scope);
    if (!ScopeChange(view, presentation, before, changes, scope, *members, sites)
             .run(it == left.end() ? none : it->second))
      whole.push_back(scope);
  }
  materialize_scopes(view, presentation, whole);
  if (sites == nullptr) return;
  for (const doc::BlockId scope : whole)
    if (const doc::BlockIndex* members = view.index.scope(scope))
      for (const doc::RouteId id : members->routes) file_wire(*sites, view.doc, routes.geometry, id);
  for (const doc::RouteId id : changes.routes) file_wire(*sites, view.doc, routes.geometry, id);
  sites->stamp = view.doc.stamp();
}

void file_scope_sites(doc::DocView view, Sites& sites, const std::unordered_map<doc::RouteId, RouteGeometry>& geometry,
                      doc::BlockId scope) {
  const doc::BlockIndex* members = view.index.scope(scope);
  if (members == nullptr) return;
  for (const doc::RouteId id : members->routes) file_wire(sites, view.doc, geometry, id);
  for (const doc::BlockId id : members->children) file_block(sites, view.doc, id);
}

}  // namespace quernel::editor::widget
