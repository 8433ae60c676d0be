#pragma once
// The foreground of a gesture: the shapes it raised and the wires it may
// rewrite. Everything else stays in the background and keeps its corners,
// which is what keeps the solve at the end of a gesture local.
//
// A wire is disturbed by a rectangle when one of its edges, as the
// presentation last drew it, crosses the rectangle or runs along it within
// six cells. Everything here only reads the drawing.

#include <set>
#include <span>

#include "doc/id.h"
#include "doc/op_codes.h"
#include "editor/presentation/route.h"
#include "editor/shape/shape_id.h"
#include "geom/rect.h"
#include "router/block.h"

namespace quernel::editor::widget {

struct ScopeView;
struct LaidGeometry;

// How far from a rectangle's side lines, in cells, a wire running along it
// is still disturbed.
inline constexpr std::int32_t HUG_CELLS = 6;

struct Foreground {
  // Ordered by kind (Rect, Port, Text, Area, Image, Icon), then number.
  std::set<shape::ShapeId> shapes{};
  std::set<doc::RouteId> routes{};

  friend bool operator==(const Foreground&, const Foreground&) = default;

  // The foreground of authored op-codes: a block op-code raises the block,
  // a pin op-code the shape the pin stands on (nothing for a pin the read
  // document lacks), a route op-code its route whatever its scope; other
  // op-codes raise nothing. Then closed over the wires as `derive` does,
  // with the wires the `vacated` rectangles disturb added as
  // `also_disturbed_by` adds them. Given what the drawing's geometry was
  // laid for, the wires near each rectangle are found through its sites,
  // not by measuring every wire of the scope (the same foreground).
  static Foreground written(std::span<const doc::OpCodes> ops, const ScopeView& drawing,
                            std::span<const geom::Rect> vacated = {}, const LaidGeometry* laid = nullptr);

  // The raised shapes with the raised routes widened by every scope wire
  // with an end on a raised shape, then by every wire the rectangle of a
  // raised shape disturbs (shapes in set order), then by every wire one of
  // the `also` rectangles disturbs. The wires are measured once for all.
  // `laid`, when given, is what the drawing's geometry was laid for, and
  // every wire whose record the drawing's document changes since is among
  // the raised routes (as `written` raises them): the wires near each
  // rectangle are then found through its sites.
  static Foreground derive(std::set<shape::ShapeId> shapes, std::set<doc::RouteId> routes, const ScopeView& drawing,
                           std::span<const geom::Rect> also = {}, const LaidGeometry* laid = nullptr);

  // Raises every scope wire the world rectangle disturbs; the rectangle
  // need not be any shape's (a vacated place, a destination).
  void also_disturbed_by(const geom::Rect& rect, const ScopeView& drawing);

  // Whether the route's from pin, else its to pin, stands on a raised shape.
  bool anchored_to_a_raised_shape(doc::RouteId route, const ScopeView& drawing) const;
};

// The cells of a world rectangle, corner by corner (round(v / 15), halves
// away from zero, saturated, NaN 0), kept in the order given.
router::Block cell_rect(const geom::Rect& rect);

// Whether an edge of the wire crosses the cell rectangle (its side lines
// included, its span not) or runs along it within `HUG_CELLS`. A wire
// without edges is never disturbed.
bool disturbs(const router::Block& cells, const presentation::RouteGeometry& geometry);

}  // namespace quernel::editor::widget
