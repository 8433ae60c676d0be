#pragma once
// What every preview frame of one drag reads the same, worked out once: the
// scope's wires, shapes and anchors as the document has them, with the
// shapes the drag supposes elsewhere and the pins that move with them (or
// whose slots it supposes) left out of its lattice, its obstacles, its
// points and its drawn wires' costs, which each frame adds back where it
// supposes them; which of the other wires keep their geometry, and what
// their legs from an end off the lattice ask for. Kept in the presentation
// while its geometry is the one laid for the document (a refresh that lays
// any wire lets it go).

#include <cstdint>
#include <memory>
#include <optional>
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
#include "editor/widget/wires/materialize_obstacles.h"
#include "editor/widget/wires/pin_anchor_table.h"
#include "router/lattice_base.h"
#include "router/point.h"

namespace quernel::editor::presentation {

struct FrameBase {
  // What it serves: the frames over this document and scope that suppose
  // these shapes elsewhere and these pins in other slots (both ascending).
  doc::DocStamp stamp;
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
  // The pins whose anchors the frames suppose: of the moved shapes, and
  // the slotted ones.
  std::unordered_set<doc::PinId> moving_pins;
  std::optional<widget::PinAnchorTable> anchors;  // as the document has them
  widget::Anchored anchored;       // the same

  // Per anchored wire: whether an end is on a moving pin; for the others,
  // what a frame leaves out of it, whether it keeps its geometry, whether
  // the presentation holds one, and the elbows of its legs from an end off
  // the lattice.
  std::vector<std::uint8_t> moving;
  std::vector<std::optional<widget::Exclusion>> exclusion;
  std::vector<std::uint8_t> keeps;
  std::vector<std::uint8_t> drawn;
  std::vector<std::vector<router::Point>> elbows;
  // Per wire of the scope: whether an end is on a moving pin, and its place
  // among the anchored wires (NOT_ANCHORED when it has none).
  std::vector<std::uint8_t> scope_moving;
  std::vector<std::uint32_t> anchored_place;
  static constexpr std::uint32_t NOT_ANCHORED = UINT32_MAX;
  // Anchored wires that are not moving and do not keep their geometry, and
  // those the presentation holds no geometry of, ascending.
  std::vector<std::uint32_t> not_kept;
  std::vector<std::uint32_t> undrawn;
  // The anchored wires, not moving, with an anchor cell on each row (and
  // each column): (line, place), ascending.
  std::vector<std::pair<std::int32_t, std::uint32_t>> by_row;
  std::vector<std::pair<std::int32_t, std::uint32_t>> by_col;

  std::shared_ptr<const widget::Obstacles> obstacles;  // the moved shapes' empty
  std::shared_ptr<router::LatticeBase> lattice;        // weighed by the wires that keep their geometry, by place
  std::vector<router::Point> points;                   // the lattice's points, sorted
  std::size_t point_count = 0;                         // as listed, repeats counted
  // The wires of the scope drawn as laid, by their place in `wires`.
  widget::WireTiles tiles;
};

}  // namespace quernel::editor::presentation

namespace quernel::editor::widget {

// The base the frame over the view asks for, under these overrides: the
// one kept when it serves, else made and kept. None where the scope is too
// small for windows of its lattice to pay (its whole lattice serves), or
// the geometry is not the one laid for the document.
std::shared_ptr<presentation::FrameBase> frame_base_for(const ScopeView& view, const PositionOverrides& overrides);

}  // namespace quernel::editor::widget
