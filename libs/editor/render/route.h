#pragma once
// A wire drawn from its materialized geometry: one polyline with cut
// corners and hops, its labels along it, and in one state the handles of
// its waypoints and labels.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "doc/id.h"
#include "editor/presentation/route.h"
#include "editor/render/draw_context.h"
#include "editor/render/path.h"
#include "editor/render/roles.h"
#include "editor/render/route_ref.h"
#include "editor/render/shown_line.h"
#include "geom/grid.h"

namespace quernel::editor::render {

inline constexpr std::string_view ADD_ROUTE_LABEL = "Add route label";
inline constexpr float ROUTE_LABEL_GAP = 2.625f;
inline constexpr float LOCKED_WAYPOINT_RADIUS = 4.5f;
inline constexpr float WAYPOINT_RADIUS = 2.7f;
inline constexpr float LABEL_HANDLE_HALF = 4.5f;

enum class RouteLook : std::uint8_t {
  Plain,                 // the line and its labels
  Underlaid,             // an underlay pass first, then the line
  UnderlaidWithHandles,  // as Underlaid, then waypoint and label handles
};

// Which labels are drawn.
struct LabelFilter {
  enum class Kind : std::uint8_t { ShowAll, ShowNone, ShowAllBut };
  Kind kind = Kind::ShowAll;
  doc::RouteLabelId except;  // read for ShowAllBut

  static constexpr LabelFilter show_all() { return {Kind::ShowAll, {}}; }
  static constexpr LabelFilter show_none() { return {Kind::ShowNone, {}}; }
  static constexpr LabelFilter show_all_but(doc::RouteLabelId id) { return {Kind::ShowAllBut, id}; }

  constexpr bool shows(doc::RouteLabelId id) const {
    return kind == Kind::ShowAll || (kind == Kind::ShowAllBut && id != except);
  }
};

// What every label of a wire reads: its name, or the placeholder.
inline std::string_view route_label_text(std::string_view name) { return name.empty() ? ADD_ROUTE_LABEL : capped(name); }

// The box a label's text of that size covers at its place on the wire:
// centred just above a horizontal edge; turned a quarter beside a vertical
// one, from the wire's gap to gap + height and centred on the place.
constexpr geom::Rect route_label_box(const presentation::LinearPosition& at, geom::Vec2 size) {
  const geom::Pos2 p = at.pos;
  if (at.vertical)
    return {{p.x + ROUTE_LABEL_GAP, p.y - size.x / 2.0f}, {p.x + ROUTE_LABEL_GAP + size.y, p.y + size.x / 2.0f}};
  return {{p.x - size.x / 2.0f, p.y - ROUTE_LABEL_GAP - size.y}, {p.x + size.x / 2.0f, p.y - ROUTE_LABEL_GAP}};
}

// One label at its place along the wire: centred just above a horizontal
// edge, turned to read downwards just right of a vertical one.
template <class R>
void draw_route_label(std::string_view name, const presentation::LinearPosition& at, const DrawContext<R>& ctx) {
  const std::string_view text = route_label_text(name);
  const paint::FontSpec& font = ctx.font(paint::FONT_ROUTE_LABEL);
  const paint::Color color = ctx.color(look::ROUTE_LABEL);
  if (!at.vertical) {
    ctx.renderer.text_wrapped(paint::BOTTOM_CENTER, text, font, color, {at.pos.x, at.pos.y - ROUTE_LABEL_GAP},
                              paint::WorldPx::UNBOUNDED);
    return;
  }
  // Turned, the text's unturned top-left corner lies at the box's top right.
  const geom::Rect box = route_label_box(at, ctx.renderer.text_size(text, font));
  ctx.renderer.text_turned(text, font, color, {box.max.x, box.min.y});
}

template <class R>
void render_route(const DrawContext<R>& ctx, const RouteRef& route,
                  const presentation::RouteGeometry& geometry, RouteLook look_, LabelFilter filter) {
  const std::vector<geom::Pos2> line = RenderedPath::joined_of_points(geometry.points(), geometry.crossings);
  if (look_ != RouteLook::Plain) ctx.renderer.path(line, ctx.stroke(look::UNDERLAY_WIDTH, look::UNDERLAY));
  ctx.renderer.path(line, ctx.stroke(look::ROUTE_WIDTH, look::accent_role(route.route->role)));

  // The wire's edges read once for all its labels.
  const std::optional<presentation::LinearPlaces> places =
      route.labels.empty() ? std::nullopt : std::optional<presentation::LinearPlaces>(geometry);
  for (const RouteLabelAt& label : route.labels)
    if (filter.shows(label.id)) draw_route_label(route.route->name, places->at(label.distance.raw), ctx);

  if (look_ != RouteLook::UnderlaidWithHandles) return;
  const paint::Stroke handle = ctx.stroke(0.5f, paint::role::WAYPOINT_HANDLE);
  const paint::Color fill = ctx.color(look::LABEL_HANDLE_FILL);
  for (const doc::Waypoint& w : route.route->waypoints) {
    const geom::Pos2 at = presentation::cell_to_world(w.pos);
    ctx.renderer.disc(at, handle, w.locked ? LOCKED_WAYPOINT_RADIUS : WAYPOINT_RADIUS, fill);
  }
  for (const RouteLabelAt& label : route.labels) {
    const geom::Pos2 p = places->at(label.distance.raw).pos;
    const geom::Pos2 diamond[] = {{p.x, p.y - LABEL_HANDLE_HALF},
                                  {p.x + LABEL_HANDLE_HALF, p.y},
                                  {p.x, p.y + LABEL_HANDLE_HALF},
                                  {p.x - LABEL_HANDLE_HALF, p.y}};
    ctx.renderer.polygon(diamond, fill, handle);
  }
}

}  // namespace quernel::editor::render
