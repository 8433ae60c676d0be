#pragma once
// A wire as drawn: its polyline with right-angle corners cut short, and the
// flat-topped hops spliced in where other wires cross it.

#include <span>
#include <utility>
#include <vector>

#include "editor/presentation/route.h"
#include "geom/pos2.h"

namespace quernel::editor::render {

struct Piece {
  geom::Pos2 from;
  geom::Pos2 to;
  friend bool operator==(const Piece&, const Piece&) = default;
};

struct RenderedPath {
  std::vector<Piece> pieces;

  // The pieces of a polyline: every right-angle corner is cut by a straight
  // chamfer from 3.75 px before it to 3.75 px after it.
  static RenderedPath of_points(std::span<const geom::Pos2> points);

  // The joined polyline of the pieces with hops spliced in.
  std::vector<geom::Pos2> joined(std::span<const presentation::Crossing> crossings) const;

  // `of_points(points).joined(crossings)`, the line a wire is drawn with,
  // made without the pieces between: a wire of many corners costs one list
  // of points, not that and twice as many pieces.
  static std::vector<geom::Pos2> joined_of_points(std::span<const geom::Pos2> points,
                                                  std::span<const presentation::Crossing> crossings);
};

// Inserts a hop (four points) at every crossing that lies on an
// axis-parallel segment of its own orientation, at least 4.5 px from both
// segment ends.
std::vector<geom::Pos2> splice_hops(std::span<const geom::Pos2> points,
                                    std::span<const presentation::Crossing> crossings);

}  // namespace quernel::editor::render
