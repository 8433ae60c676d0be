#pragma once
// A materialized wire: cell-aligned edges between two anchors, with the
// crossings at which it hops over other wires, and the queries that place
// things along it.

#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "doc/grid.h"
#include "editor/presentation/store.h"
#include "geom/grid.h"
#include "geom/pos2.h"

namespace quernel::editor::presentation {

inline geom::Pos2 cell_to_world(doc::GridPoint p) {
  return {geom::grid::cells_to_px(p.x), geom::grid::cells_to_px(p.y)};
}

// Where along an edge a point projects, and how far it lies from the edge,
// both in pixels.
struct EdgeDistance {
  float along = 0.0f;
  float perpendicular = 0.0f;
};

struct RouteEdge {
  doc::GridPoint start;
  doc::GridPoint end;
  friend bool operator==(const RouteEdge&, const RouteEdge&) = default;

  EdgeDistance distance(geom::Pos2 p) const;
  float length_px() const;
  // A zero-length edge counts as vertical.
  bool is_vertical() const;
};

enum class Orientation : std::uint8_t { Horizontal, Vertical };

// A place where another wire crosses this one; the orientation is that of
// this wire's own segment there.
struct Crossing {
  doc::GridPoint pos;
  Orientation orientation = Orientation::Horizontal;
  friend bool operator==(const Crossing&, const Crossing&) = default;
};

struct LinearPosition {
  geom::Pos2 pos;
  bool vertical = false;
};

struct RouteGeometry;

// The places of many distances along one wire, each as
// RouteGeometry::map_linear_distance_to_position gives it, the wire's
// edges read once for all of them: what drawing a wire's labels asks.
class LinearPlaces {
 public:
  explicit LinearPlaces(const RouteGeometry& geometry);

  // The point at a fixed-point distance (2^24 per pixel) along the wire.
  LinearPosition at(std::int64_t distance) const;

 private:
  struct Leg {
    geom::Pos2 start;
    geom::Vec2 run;  // start to end
    float length = 0.0f;
    bool vertical = false;
  };
  std::vector<Leg> legs_;
  geom::Pos2 end_;
};

struct RouteGeometry {
  IdMap<RouteEdge> edges;
  std::vector<Crossing> crossings;
  doc::GridPoint start;
  doc::GridPoint end;
  friend bool operator==(const RouteGeometry&, const RouteGeometry&) = default;

  // A wire through the given cells, one edge between each consecutive pair,
  // anchored at the first and the last. No cells give an empty wire at the
  // origin.
  static RouteGeometry through(std::span<const doc::GridPoint> cells);

  // The polyline in world pixels: the start anchor, then each edge's end.
  std::vector<geom::Pos2> points() const;

  // The point at a fixed-point distance (2^24 per pixel) along the wire.
  LinearPosition map_linear_distance_to_position(std::int64_t distance) const;

  // The distance along the wire, in the same fixed-point scale, of the
  // wire's point nearest to p: each edge measured as `RouteEdge::distance`
  // does, the earlier edge winning a tie. 0 for a wire without edges.
  std::int64_t nearest_distance(geom::Pos2 p) const;

  // The distance along the wire nearest to the position at `distance` moved
  // by `delta`, in the same fixed-point scale.
  std::int64_t slide_along(std::int64_t distance, geom::Vec2 delta) const;

  // The perpendicular distance of a point near an edge of the wire; nothing
  // near the anchors, which belong to the pins.
  std::optional<float> hovered_edge_distance(geom::Pos2 p) const;
};

}  // namespace quernel::editor::presentation
