/*
 * Finds the scope's wires that a document change may lay differently. These are rewritten wires,
 * wires on a changed pin or on any pin of a changed block, and wires whose drawn edges run within
 * `REACH` of an obstacle that moved. Moved obstacles are gathered as grown boxes from both the
 * earlier and the later record. Site filing narrows which wires are tested against those boxes;
 * without sites, every member is tested.
 */
#include "editor/widget/wires/reached_wires.h"

#include <algorithm>

#include "editor/shape/obstacles.h"
#include "editor/shape/world_rect.h"

namespace quernel::editor::widget {

router::Block obstacle_block(const doc::GridRect& rect) { return shape::obstacle_rect(shape::world_rect(rect)); }
Box obstacle_of(const doc::GridRect& rect) { return Box::of(obstacle_block(rect)); }

// For corners c1, c2 this gives three boxes, start–c1, c1–c2 and c2–end, each grown by `REACH`.
std::vector<Box> leg_reach(std::span<const doc::Waypoint> corners, Anchors ends) {
  std::vector<Box> out;
  out.reserve(corners.size() + 1);
  doc::GridPoint from = ends.start;
  for (const doc::Waypoint& w : corners) {
    out.push_back(Box::of(from, w.pos).grown(REACH));
    from = w.pos;
  }
  out.push_back(Box::of(from, ends.end).grown(REACH));
  return out;
}

std::vector<doc::RouteId> wires_near(const Boxes& boxes, doc::BlockId scope, const doc::BlockIndex& members,
                                     const presentation::Presentation::Sites* sites) {
  // `filed_near` answers none when a box is too wide to ask, and then every member of the scope is
  // a candidate.
  if (sites != nullptr)
    if (auto filed = filed_near(sites->wires, scope, boxes.boxes, members.routes)) return std::move(*filed);
  return members.routes.ids();
}

std::vector<doc::RouteId> reached_wires(doc::DocView view, const doc::Document& before, const DocChanges& changes,
                                        doc::BlockId scope, const doc::BlockIndex& members,
                                        const std::unordered_map<doc::RouteId, presentation::RouteGeometry>& geometry,
                                        const presentation::Presentation::Sites* sites) {
  std::vector<doc::RouteId> out;
  const auto mine = [&](doc::RouteId id) { return members.routes.contains(id); };
  const auto at_pin = [&](doc::PinId pin) {
    if (const doc::PinIndex* at = view.index.pin(pin))
      for (const doc::RouteId id : at->routes)
        if (mine(id)) out.push_back(id);
  };
  const auto block_pins = [&](doc::BlockId block) {
    if (const doc::BlockIndex* of = view.index.scope(block))
      for (const doc::PinId pin : of->pins) at_pin(pin);
  };
  for (const doc::RouteId id : changes.routes)
    if (mine(id)) out.push_back(id);
  Boxes moved;
  for (const doc::PinId pin : changes.pins) {
    at_pin(pin);
    // Both records are read, so a moved pin counts at its old and new rectangle, and an added or
    // removed one at the one it has.
    for (const doc::Pin* record : {before.pin(pin), view.doc.pin(pin)}) {
      if (record == nullptr) continue;
      // A changed pin reaches the wires on every pin of its owning block; pins owned by `ROOT`
      // pull in no block.
      if (record->owner != doc::ROOT) block_pins(record->owner);
      if (record->owner == scope) moved.add(obstacle_of(record->rect).grown(REACH));
    }
  }
  for (const doc::BlockId block : changes.blocks) {
    block_pins(block);
    for (const doc::Block* record : {before.block(block), view.doc.block(block)})
      if (record != nullptr && record->parent == scope) moved.add(obstacle_of(record->rect).grown(REACH));
  }
  if (moved.bound) {
    for (const doc::RouteId id : wires_near(moved, scope, members, sites)) {
      const auto it = geometry.find(id);
      // Only wires with drawn geometry whose edges meet a moved box; wires without geometry here
      // are skipped.
      if (it != geometry.end() && moved.meets_edges(it->second)) out.push_back(id);
    }
  }
  // A wire can be pushed by several paths (rewritten, pin, block, nearby); sorting and `unique`
  // leave each once, ascending.
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

}  // namespace quernel::editor::widget
