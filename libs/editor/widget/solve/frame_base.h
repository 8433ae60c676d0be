#pragma once
// What every preview frame of one drag reads the same, and the commit after
// them, worked out once: the scope's wires, shapes and anchors as the
// document has them, with the shapes the drag supposes elsewhere and the
// pins that move with them (or whose slots it supposes) left out of its
// lattice, its obstacles, its points and its drawn wires' costs, which each
// solve adds back where it has them; which of the other wires keep their
// geometry, and what their legs from an end off the lattice ask for.
//
// Kept in the presentation for the document its geometry was laid for. A
// later document that differs from it only in the moved shapes and in the
// wires on their pins (the next commit of the same drag, or of the same
// block moved again) takes it over: the wires a refresh laid differently
// since are asked again.

#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <span>
#include <unordered_set>
#include <utility>
#include <vector>

#include "doc/document.h"
#include "doc/id.h"
#include "doc/rev.h"
#include "editor/shape/shape_id.h"
#include "editor/widget/solve/route_update_closed.h"
#include "editor/widget/solve/solve_wires.h"
#include "editor/widget/solve/wire_tiles.h"
#include "editor/widget/view/scope_view.h"
#include "editor/widget/wires/changed_scopes.h"
#include "editor/widget/wires/materialize_obstacles.h"
#include "editor/widget/wires/pin_anchor_table.h"
#include "router/lattice_base.h"
#include "router/point.h"

namespace quernel::editor::presentation {

struct FrameBase {
  // What it serves: solves over this document and scope that suppose these
  // shapes elsewhere and these pins in other slots (both ascending). Only
  // these are filled while it waits to be made (no `lattice`).
  doc::DocStamp stamp;
  std::uint64_t laid_count = 0;  // the presentation's when its geometry was last compared
  doc::BlockId scope;
  std::vector<shape::ShapeId> moved_shapes;
  std::vector<doc::PinId> slotted_pins;

  doc::Document document;  // whose records the lists below point to
  widget::ScopeWires wires;
  std::vector<widget::ShapeItem> shapes;
  // The places in `shapes` of the moved shapes, and of the other shapes
  // holding a slotted pin, ascending.
  std::vector<std::uint32_t> moved;
  std::vector<std::uint32_t> slotted_on;
  // The pins whose anchors the solves suppose: of the moved shapes, and
  // the slotted ones.
  std::unordered_set<doc::PinId> moving_pins;
  std::optional<widget::PinAnchorTable> anchors;  // as the document has them
  widget::Anchored anchored;                      // the same

  // Per anchored wire: whether an end is on a moving pin; for the others,
  // what a frame leaves out of it, whether a frame keeps its geometry,
  // whether the presentation holds one, the elbows of its legs from an end
  // off the lattice, and what a commit asks of it: whether it stores the
  // corners it is drawn with, and whether a refresh lays it as drawn.
  std::vector<std::uint8_t> moving;
  std::vector<std::optional<widget::Exclusion>> exclusion;
  std::vector<std::uint8_t> keeps;
  std::vector<std::uint8_t> drawn;
  std::vector<std::vector<router::Point>> elbows;
  std::vector<std::uint8_t> stores_drawn;  // once `commit_facts`
  std::vector<std::uint8_t> laid_as_drawn;
  bool commit_facts = false;
  // Per wire of the scope: whether an end is on a moving pin, and its place
  // among the anchored wires (NOT_ANCHORED when it has none).
  std::vector<std::uint8_t> scope_moving;
  std::vector<std::uint32_t> anchored_place;
  static constexpr std::uint32_t NOT_ANCHORED = UINT32_MAX;
  // Anchored wires that are not moving and that a frame lays again (it
  // does not keep their geometry), and those the presentation holds no
  // geometry of, ascending.
  std::vector<std::uint32_t> not_kept;
  std::vector<std::uint32_t> undrawn;
  // The anchored wires, not moving, with an anchor cell on each row (and
  // each column): (line, place), ascending.
  std::vector<std::pair<std::int32_t, std::uint32_t>> by_row;
  std::vector<std::pair<std::int32_t, std::uint32_t>> by_col;

  std::shared_ptr<const widget::Obstacles> obstacles;  // the moved shapes' empty
  // Weighed by every drawn wire that does not move, marked by its place.
  std::shared_ptr<router::LatticeBase> lattice;
  std::vector<router::Point> points;  // the lattice's points, sorted
  std::size_t point_count = 0;        // as listed, repeats counted
  // The corners a frame leaves out of the wires that do not move, which a
  // commit asks for as lattice points all the same.
  std::vector<router::Point> left_out_corners;
  // The wires of the scope drawn as laid, by their place in `wires`, and
  // each one's geometry as laid (anchors and edge ends, from `laid_at`).
  widget::WireTiles tiles;
  std::vector<router::Point> laid_cells;
  std::vector<std::uint32_t> laid_at;  // per wire; one more at the end
};

}  // namespace quernel::editor::presentation

namespace quernel::editor::widget {

// The base the frame over the view asks for, under these overrides, for
// the document the view reads: the one kept when it serves, else made and
// kept. None where the scope is too small for windows of its lattice to pay
// (its whole lattice serves), or the geometry is not the one laid for the
// document.
std::shared_ptr<presentation::FrameBase> frame_base_for(const ScopeView& view, const PositionOverrides& overrides);

// The base for the shapes and pins given (each ascending) over `laid`, the
// document the presentation's geometry was laid for, read with `view`'s
// scope: kept, taken over from an earlier document, or made (unless `make`
// is false: then made only when the same shapes and pins were asked for
// last, as a block moved again; a base pays only when it serves again).
// None where none serves.
std::shared_ptr<presentation::FrameBase> frame_base_over(const ScopeView& view, const doc::Document& laid,
                                                         std::vector<shape::ShapeId> moved_shapes,
                                                         std::vector<doc::PinId> slotted_pins, bool make);

// Works out what a commit asks of the wires that do not move, once: a
// drag's frames need none of it.
void learn_for_commits(presentation::FrameBase& base,
                       const std::unordered_map<doc::RouteId, presentation::RouteGeometry>& geometry);

// Whether the later document differs from the earlier only where the base
// leaves things out: in the moved blocks' records, the moved shapes' pins
// and the wires on moving pins, none made or removed. The changes are
// `changed_scopes` of the two.
bool differs_only_where_moving(const presentation::FrameBase& base, const doc::Document& earlier,
                               const doc::Document& later, const DocChanges& changes);

}  // namespace quernel::editor::widget
