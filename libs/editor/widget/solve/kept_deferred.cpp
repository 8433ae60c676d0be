/*
 * Works out where a solve's inputs differ from the laid document, and from that which deferred
 * wires the solve may keep as drawn. frame_changes reads a preview's overrides and riding motion.
 * commit_changes compares the view's document with the one the geometry was laid for. Both fill a
 * SolveChanges with cell boxes and a sorted, once-each wire list. KeptDeferred then keeps each
 * deferred wire that no change reaches, and keeps() looks it up by binary search.
 */
#include "editor/widget/solve/kept_deferred.h"

#include <algorithm>

#include "editor/shape/obstacles.h"
#include "editor/widget/solve/commit_solve.h"
#include "editor/widget/solve/solve_wires.h"
#include "editor/widget/wires/changed_scopes.h"
#include "editor/widget/wires/reached_wires.h"
#include "router/builder.h"

namespace quernel::editor::widget {
namespace {

// A shape's pins seed the lattice a cell beyond their anchors, which stand
// on its sides: its reach, and the moat rings around it, lie this far out.
constexpr std::int32_t SHAPE_REACH = router::MOAT_REACH + 2;

// keep_unreached binary-searches this list, so it must be ascending; a wire reached through two
// moved pins is pushed twice before this.
void sort_once(std::vector<doc::RouteId>& ids) {
  std::ranges::sort(ids);
  ids.erase(std::ranges::unique(ids).begin(), ids.end());
}

// The wires of the scope on the pin, into `out`.
void wires_on(const doc::DocView& read, doc::BlockId scope, doc::PinId pin, std::vector<doc::RouteId>& out) {
  // A pin with no index entry adds no wires.
  const doc::PinIndex* at = read.index.pin(pin);
  if (at == nullptr) return;
  for (const doc::RouteId id : at->routes)
    if (const doc::Route* route = read.doc.route(id); route != nullptr && route->owner == scope) out.push_back(id);
}

// The wires of the scope on the block's pins, into `out`.
void wires_on_block(const doc::DocView& read, doc::BlockId scope, doc::BlockId block, std::vector<doc::RouteId>& out) {
  // A block with no scope index adds nothing.
  if (const doc::BlockIndex* members = read.index.scope(block))
    for (const doc::PinId pin : members->pins) wires_on(read, scope, pin, out);
}

}  // namespace

// Growing by SHAPE_REACH covers the pins' seeds and the moat rings, not just the outline.
void SolveChanges::add_shape(const router::Block& obstacle) { boxes.add(Box::of(obstacle).grown(SHAPE_REACH)); }

void SolveChanges::add_corners(std::span<const doc::Waypoint> corners) {
  // Stored corners are lattice points.
  for (const doc::Waypoint& w : corners) boxes.add(Box::of(w.pos, w.pos));
}

SolveChanges frame_changes(const ScopeView& view, const PositionOverrides& overrides, const RidingMotion& motion) {
  SolveChanges out;
  const doc::DocView read = view.read();
  const doc::BlockId scope = view.scope_key();
  // Blocks and ports stand in the lattice; other shapes do not.
  for (const auto& [id, rect] : overrides.rects) {
    // Overrides of other shapes change no lattice cell.
    if (!id.block() && !id.port()) continue;
    // The overridden rectangle is where the shape goes; the document's rectangle below is where it
    // stood, so both are boxed.
    out.add_shape(shape::obstacle_rect(rect));
    // Where the document stands it.
    if (const std::optional<doc::BlockId> block = id.block()) {
      if (const doc::Block* record = read.doc.block(*block)) out.add_shape(obstacle_block(record->rect));
      wires_on_block(read, scope, *block, out.routes);
    } else if (const std::optional<doc::PinId> port = id.port()) {
      if (const doc::Pin* record = read.doc.pin(*port)) out.add_shape(obstacle_block(record->rect));
      wires_on(read, scope, *port, out.routes);
    }
  }
  // A pin given a slot changes its owner's seeds, so the owner block counts whole.
  for (const auto& [pin, slot] : overrides.slots) {
    const doc::Pin* record = read.doc.pin(pin);
    if (record == nullptr) continue;
    if (const doc::Block* owner = read.doc.block(record->owner)) out.add_shape(obstacle_block(owner->rect));
    wires_on(read, scope, pin, out.routes);
  }
  sort_once(out.routes);
  for (const doc::RouteId id : out.routes) {
    // Unchecked: each id came from a route that wires_on found and that is owned by the scope.
    const doc::Route& route = *read.doc.route(id);
    out.add_corners(route.waypoints);
    // Only a wire with both ends riding moves its corners, so it also gets boxes where they go.
    if (motion.rides(route.from) && motion.rides(route.to)) out.add_corners(moved(route.waypoints, motion.delta));
  }
  return out;
}

SolveChanges commit_changes(const ScopeView& view, const doc::Document& laid_for) {
  SolveChanges out;
  const doc::DocView read = view.read();
  const doc::BlockId scope = view.scope_key();
  const DocChanges changes = changed_scopes(laid_for, read.doc);
  // Reading both documents means a created or deleted block adds its one rectangle, and a moved
  // block adds both.
  for (const doc::BlockId id : changes.blocks) {
    for (const doc::Document* d : {&laid_for, &read.doc})
      if (const doc::Block* block = d->block(id); block != nullptr && block->parent == scope)
        out.add_shape(obstacle_block(block->rect));
    wires_on_block(read, scope, id, out.routes);
  }
  // A pin changes its block's seeds; a port of the scope is a shape itself.
  for (const doc::PinId id : changes.pins) {
    for (const doc::Document* d : {&laid_for, &read.doc}) {
      const doc::Pin* pin = d->pin(id);
      if (pin == nullptr) continue;
      // A pin owned by the scope is a port, a shape itself; otherwise its owner counts whole if
      // that block lies directly in the scope.
      if (pin->owner == scope) {
        out.add_shape(obstacle_block(pin->rect));
      } else if (const doc::Block* owner = d->block(pin->owner); owner != nullptr && owner->parent == scope) {
        out.add_shape(obstacle_block(owner->rect));
      }
    }
    wires_on(read, scope, id, out.routes);
  }
  // Wires the diff names directly join those reached through pins; sort_once merges repeats.
  out.routes.insert(out.routes.end(), changes.routes.begin(), changes.routes.end());
  sort_once(out.routes);
  // Both documents give a changed wire's old and new corners.
  for (const doc::RouteId id : out.routes)
    for (const doc::Document* d : {&laid_for, &read.doc})
      if (const doc::Route* route = d->route(id); route != nullptr && route->owner == scope) out.add_corners(route->waypoints);
  return out;
}

LaidGeometry KeptDeferred::laid_for_frame(const ScopeView& view) {
  const std::optional<LaidGeometry> laid = laid_geometry(view.presentation, view.scope_key());
  // Only geometry laid for the very document the view reads serves a frame; any other stamp
  // returns an empty LaidGeometry.
  if (!laid || laid->document->stamp() != view.read().doc.stamp()) return {};
  return *laid;
}

void KeptDeferred::keep_unreached(const presentation::Presentation::Deferral& deferral,
                                  const std::unordered_set<doc::RouteId>* rewritten, const SolveChanges& changes) {
  for (const presentation::Presentation::DeferredWire& w : deferral.wires) {
    // Skipped: wires with no recorded reach, wires the laid geometry rewrote, and wires the
    // changes name.
    if (!w.reach || (rewritten != nullptr && rewritten->contains(w.id)) || std::ranges::binary_search(changes.routes, w.id))
      continue;
    // A changed box meeting any cell its lay read means the wire is laid again.
    if (std::ranges::any_of(*w.reach, [&](const presentation::CellBox& b) { return changes.boxes.meets(Box{b}); }))
      continue;
    // The laid end cells are stored so that keeps() can require the ends unchanged.
    kept_.push_back({w.id, {w.start, w.end}});
  }
}

bool KeptDeferred::keeps(doc::RouteId id, const Anchors& cells) const {
  const auto at = std::ranges::lower_bound(kept_, id, {}, &Kept::id);
  // A wire whose ends moved is laid again even when no change met its reach.
  return at != kept_.end() && at->id == id && at->ends == cells;
}

KeptDeferred kept_deferred_of(const ScopeView& view, const PositionOverrides& overrides, const RidingMotion* preview,
                              const Foreground* foreground) {
  if (preview != nullptr) return KeptDeferred(view, [&] { return frame_changes(view, overrides, *preview); });
  const std::optional<LaidGeometry> laid = laid_geometry(view.presentation, view.scope_key());
  // A commit without a foreground, or with no laid geometry, keeps nothing.
  if (foreground == nullptr || !laid) return {};
  // The lambda holds `laid` by reference; the constructor runs it before `laid` leaves scope.
  return KeptDeferred(*laid, [&] { return commit_changes(view, *laid->document); });
}

}  // namespace quernel::editor::widget
