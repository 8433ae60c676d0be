#pragma once
// The display list: what a recording hands the host to paint, one plain
// record per drawing operation, in the order drawn (later ops paint over
// earlier ones).
//
// Conventions for every op:
// - Positions, sizes, stroke widths and radii are device pixels: world
//   pixels times the recording's scale, plus its pan offset and view origin
//   (widths and radii are only scaled).
// - Colours are premultiplied RGBA packed red in the low byte up to alpha in
//   the high byte; 0 is transparent, meaning "do not paint this part".
// - Fonts carry the theme's family and the size in device pixels. The host
//   lays text out itself in the face the recording used, at that size.

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "geom/rect.h"
#include "paint/anchor.h"
#include "paint/font_spec.h"
#include "paint/picture.h"

namespace quernel::paint {

// One text, unwrapped; its own line feeds start new lines.
struct TextOp {
  FontSpec font;
  std::string text;
  geom::Rect rect;        // the laid-out text's box after anchoring
  std::uint32_t color = 0;
  Anchor anchor;          // the anchor the caller placed the text by (rect is already anchored)
  friend bool operator==(const TextOp&, const TextOp&) = default;
};

// One text wrapped within a width, rows starting at rect's left edge.
struct WrappedTextOp {
  FontSpec font;
  std::string text;
  geom::Rect rect;        // the laid-out text's box after anchoring
  std::uint32_t color = 0;
  Anchor anchor;
  float wrap = 0.0f;      // wrap width; infinity means no wrapping (line feeds still break)
  friend bool operator==(const WrappedTextOp&, const WrappedTextOp&) = default;
};

// One unwrapped text turned a quarter turn clockwise: it reads downwards.
// Its top-left corner before turning sits at `corner`; after turning the
// text occupies x from corner.x - size.y to corner.x and y from corner.y to
// corner.y + size.x.
struct TurnedTextOp {
  FontSpec font;
  std::string text;
  geom::Pos2 corner;
  geom::Vec2 size;        // the text's unturned width and height
  std::uint32_t color = 0;
  friend bool operator==(const TurnedTextOp&, const TurnedTextOp&) = default;
};

// An open polyline through the points, stroked; fewer than two points draw nothing.
struct PathOp {
  std::vector<geom::Pos2> points;
  float width = 0.0f;
  std::uint32_t color = 0;
  friend bool operator==(const PathOp&, const PathOp&) = default;
};

// A closed polygon through the points (the last joins the first): filled
// first, then its outline stroked. Either colour may be 0.
struct PolygonOp {
  std::vector<geom::Pos2> points;
  std::uint32_t fill = 0;
  float width = 0.0f;
  std::uint32_t stroke = 0;
  friend bool operator==(const PolygonOp&, const PolygonOp&) = default;
};

// A rectangle outline; the stroke is centred on the rectangle's edges.
struct RectOp {
  geom::Rect rect;
  float width = 0.0f;
  std::uint32_t color = 0;
  friend bool operator==(const RectOp&, const RectOp&) = default;
};

// A disc: filled first, then its circle stroked (centred on the radius).
// Either colour may be 0 (a handle with no fill, an anchor mark with neither).
struct DiscOp {
  geom::Pos2 center;
  float radius = 0.0f;
  std::uint32_t fill = 0;
  float width = 0.0f;
  std::uint32_t stroke = 0;
  friend bool operator==(const DiscOp&, const DiscOp&) = default;
};

// A position that belongs to the drawing (it counts in bounds); it has no
// colour, so a host need not paint anything for it.
struct PointOp {
  geom::Pos2 pos;
  friend bool operator==(const PointOp&, const PointOp&) = default;
};

// A picture stretched to fill the rectangle (no aspect ratio kept). Drawing
// code records it only for pictures whose size could be told.
struct ImageOp {
  Picture picture;
  geom::Rect rect;
  friend bool operator==(const ImageOp&, const ImageOp&) = default;
};

using DrawOp = std::variant<TextOp, WrappedTextOp, TurnedTextOp, PathOp, PolygonOp, RectOp, DiscOp,
                            PointOp, ImageOp>;

}  // namespace quernel::paint
