#pragma once
// Whether cells of a scope's lattice are nodes, asked of the shapes and
// corners filed near each cell rather than of the lattice built whole.
//
// The lattice is the one a refresh lays the scope's deferred wires on
// (`materialize_document`): every routing shape an obstacle with its moat
// and a seed beyond each pin, and as points the deferred wires' ends and
// every stored corner of the scope. A leg from or to a cell that is no
// node takes the router's plain L path whatever else the lattice holds, so
// such a leg is laid without the lattice.

#include <cstdint>
#include <optional>
#include <span>
#include <unordered_map>
#include <vector>

#include "doc/doc_index.h"
#include "doc/id.h"
#include "editor/presentation/presentation.h"
#include "editor/widget/boxes/cell_boxes.h"
#include "editor/widget/view/scope_view.h"
#include "editor/widget/wires/anchors.h"
#include "router/channel.h"
#include "router/lattice_cell.h"
#include "router/point.h"

namespace quernel::editor::widget {

// Where a child block puts anything into its scope's lattice but its moat:
// its obstacle box with the seed beyond each of its pins. What the sites
// file a block by.
Box block_reach(doc::DocView view, doc::BlockId id, const doc::Block& record);

class LatticeCells {
 public:
  // The scope `d` shows, with its sites filed for the view's document. The
  // sites file every wire by its drawn edges, which run through every
  // corner it stores, but for the `unfiled` wires (the deferred and the
  // loose), whose corners are read from their records; `ends` are the
  // deferred wires' end cells.
  LatticeCells(const ScopeView& d, const presentation::Presentation::Sites& sites,
               std::span<const doc::RouteId> unfiled, std::span<const Anchors> ends);

  // No only when the cell surely is no node; Yes or Unknown otherwise. The
  // stretches of its row and column looked at are added to `looked`: a
  // change that reaches none of them leaves the answer as it is.
  router::Maybe node(router::Point p, Boxes& looked);

 private:
  // What is seen of row `line` (`row`) or column `line` within `at` ± `reach`.
  router::LineSight sight(bool row, std::int32_t line, std::int32_t at, std::int32_t reach);
  // A child block's obstacle, moat and pin seeds, worked out once.
  struct Inputs {
    router::Block obstacle;
    std::vector<router::ChannelSeed> seeds;
  };
  const Inputs* block_inputs(doc::BlockId id);

  const ScopeView& d_;
  const presentation::Presentation::Sites& sites_;
  doc::BlockId scope_;
  std::vector<router::Point> points_;  // the ends and the unfiled wires' corners
  std::vector<doc::RouteId> unfiled_;  // sorted
  std::vector<Inputs> ports_;
  std::unordered_map<doc::BlockId, std::optional<Inputs>> blocks_;
};

}  // namespace quernel::editor::widget
