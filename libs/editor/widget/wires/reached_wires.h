#pragma once
// Which wires of a scope a change of the document can lay differently: a
// wire laid from its stored corners depends on nothing but them, its
// anchors and the obstacles within a cell of its legs. The refresh lays
// only these again; a commit asks only these whether they still lie as
// drawn.

#include <optional>
#include <span>
#include <unordered_map>
#include <vector>

#include "doc/doc_index.h"
#include "doc/document.h"
#include "doc/grid.h"
#include "doc/id.h"
#include "doc/waypoint.h"
#include "editor/presentation/presentation.h"
#include "editor/presentation/route.h"
#include "editor/widget/boxes/cell_boxes.h"
#include "editor/widget/wires/anchors.h"
#include "editor/widget/wires/changed_scopes.h"
#include "router/block.h"

namespace quernel::editor::widget {

// How far around a moved obstacle a wire can lay differently: a leg is
// blocked or hugged only by a rectangle within one cell of it.
inline constexpr std::int32_t REACH = 2;

// The boxes of a wire's legs, from its start anchor through its stored
// corners to its end anchor, grown by `REACH`: every obstacle that can
// cover a corner or block or hug a leg meets one of them.
std::vector<Box> leg_reach(std::span<const doc::Waypoint> corners, Anchors ends);

// The obstacle a block or pin standing at the rectangle is to the router.
router::Block obstacle_block(const doc::GridRect& rect);
Box obstacle_of(const doc::GridRect& rect);

// The members of the scope that the index files under the boxes, sorted,
// each once, or nothing when a box is too wide to ask.
template <class Id, class Members>
std::optional<std::vector<Id>> filed_near(const presentation::TileIndex<Id>& index, doc::BlockId scope,
                                          std::span<const Box> boxes, const Members& members) {
  const std::vector<presentation::CellBox> cells(boxes.begin(), boxes.end());
  std::optional<std::vector<Id>> out = index.near_all(scope.value, cells);
  if (out) std::erase_if(*out, [&](Id id) { return !members.contains(id); });
  return out;
}

// The scope's wires that can meet the boxes: those the sites (filed for
// the geometry as drawn) file near them, or every one without sites.
std::vector<doc::RouteId> wires_near(const Boxes& boxes, doc::BlockId scope, const doc::BlockIndex& members,
                                     const presentation::Presentation::Sites* sites);

// The scope's wires whose lay can differ from the one drawn for `before`
// (`geometry`, filed in `sites` when given): rewritten ones, those on a pin
// that changed or on any pin of a block that changed or whose pins did,
// and those whose drawn edges run near an obstacle that moved, came or
// went. Ascending, each once; `view` is the later document.
std::vector<doc::RouteId> reached_wires(doc::DocView view, const doc::Document& before, const DocChanges& changes,
                                        doc::BlockId scope, const doc::BlockIndex& members,
                                        const std::unordered_map<doc::RouteId, presentation::RouteGeometry>& geometry,
                                        const presentation::Presentation::Sites* sites);

}  // namespace quernel::editor::widget
