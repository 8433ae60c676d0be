#pragma once
// A changed scope's deferred wires (those a refresh cannot lay straight
// from their stored corners, which a whole materialization lays on the
// scope's router) brought up to the later document without laying the
// scope whole.
//
// A deferred wire's leg that needs the router is, in practice, one with an
// end where the router's lattice holds no node: a corner or an anchor
// covered by a block, or one in a block's ring where no channel runs. The
// router answers such a leg with its plain L path whatever else the
// lattice holds, so the leg is laid so, no router built, once the lattice
// cells near that end tell it holds no node there (`LatticeCells`). A wire
// is laid again only when the document changed where it reads: its own
// corners, anchors and the obstacles along its legs, and the cells looked
// at near the ends of those legs. Only when some leg would be searched on
// the lattice is the scope's router built, and then every deferred wire
// is laid on it, as a whole materialization lays them.

#include <functional>
#include <span>
#include <unordered_map>
#include <utility>
#include <vector>

#include "doc/doc_index.h"
#include "doc/document.h"
#include "doc/id.h"
#include "editor/presentation/presentation.h"
#include "editor/presentation/route.h"
#include "editor/widget/boxes/cell_boxes.h"
#include "editor/widget/lay/materialize_document.h"
#include "editor/widget/view/scope_view.h"
#include "editor/widget/wires/changed_scopes.h"
#include "router/block.h"

namespace quernel::editor::widget {

// The scope's obstacles as a materialization gathers them: those meeting
// one of the boxes, or every one.
struct ScopeObstacles {
  std::function<std::vector<router::Block>(std::span<const Box>)> near;
  std::function<std::vector<router::Block>()> all;
};

// Where the inputs of the scope's lattice may differ between `before` and
// the view's document: around each changed child block (its reach as filed
// for `before`, `was_reach`, and as filed now) and each changed port, out
// to their moats, and at every stored corner of each changed wire, as it
// was and as it is.
Boxes lattice_changes(doc::DocView view, const doc::Document& before, const DocChanges& changes, doc::BlockId scope,
                      const presentation::Presentation::Sites& sites,
                      const std::unordered_map<doc::BlockId, presentation::CellBox>& was_reach);

// The loose wires after a change: those the change `reached` lose their
// place, and those of them left for want of an anchor (`anchorless`) take
// it; wires the scope no longer holds leave.
void keep_loose(presentation::Presentation::Deferral& deferral, std::span<const doc::RouteId> reached,
                std::span<const doc::RouteId> anchorless, const doc::BlockIndex& members);

// Brings the deferral up to the view's document (the scope's other wires
// laid already, `sites` filed for it) and answers the deferred wires laid
// again, with the geometry a whole materialization lays them with, for the
// caller to write. The wires the change `reached` leave the deferred ones
// unless they are `routed` (they need the router now, with their end
// cells); the others stay, laid again where `changes` meets their reach.
std::vector<std::pair<doc::RouteId, presentation::RouteGeometry>> lay_deferred(
    const ScopeView& d, const presentation::Presentation::Sites& sites, const doc::BlockIndex& members,
    presentation::Presentation::Deferral& deferral, std::span<const doc::RouteId> reached,
    std::span<const AnchoredWire> routed, const Boxes& changes, const ScopeObstacles& obstacles);

}  // namespace quernel::editor::widget
