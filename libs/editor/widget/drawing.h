#pragma once
// The short-lived view of one scope (the root or one block's interior)
// through which every operation on the document reads and edits it: the
// scope's read view (view/scope_view.h) with the acts on it. It borrows the
// committed document, its index, the scope path, the presentation caches
// and the gesture for one call, and owns only what a preview fills in.
//
// Every edit goes through `Gesture::author`; a refusal is an edit that
// pushes nothing.

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

#include "doc/asset.h"
#include "doc/doc_index.h"
#include "doc/document.h"
#include "doc/fixed.h"
#include "doc/id.h"
#include "editor/edit/assets_image.h"
#include "editor/edit/pin_slots.h"
#include "editor/edit/route_edit.h"
#include "editor/edit/scope.h"
#include "editor/gesture/gesture.h"
#include "editor/render/draw_context.h"
#include "editor/render/text_box.h"
#include "editor/shape/shape_id.h"
#include "editor/widget/drawing_delete.h"
#include "editor/widget/new_pin.h"
#include "editor/widget/route_edit_session.h"
#include "editor/widget/solve/foreground.h"
#include "editor/widget/solve/route_update_closed.h"
#include "editor/widget/view/scope_view.h"
#include "editor/widget/wires/position_overrides.h"
#include "geom/pos2.h"
#include "geom/rect.h"
#include "paint/theme.h"
#include "router/point.h"

namespace quernel::editor::widget {

// A shape dragged by a pixel delta.
using Move = std::pair<shape::ShapeId, geom::Vec2>;


// A relaid wire: the corners to store and where its labels now sit along it.
struct RelaidRoute {
  std::vector<doc::Waypoint> corners;
  std::vector<std::pair<doc::RouteLabelId, doc::FracVal>> labels;
  friend bool operator==(const RelaidRoute&, const RelaidRoute&) = default;
};

struct Drawing : ScopeView {
  // The wires the last preview re-solved on this view.
  std::vector<doc::RouteId> resolved_routes{};

  // --- the scene (editor/widget/scene.h) ---

  // The smallest world rectangle holding everything the scene passes draw
  // (wires included), measured through the context's renderer; none for a
  // scope with nothing to draw. Changes nothing.
  template <class R>
  std::optional<geom::Rect> content_bounds(const render::DrawContext<R>& ctx) const;

  // Replaces the supposed shapes; a block's icon travels with its block.
  void suppose_shapes(std::span<const Supposed> items);


  // --- creation, locks and deletion (no lock is consulted to create) ---

  // A block for the box dragged between two world points. None when no id
  // is left to mint; the edit is authored either way.
  std::optional<doc::BlockId> add_block(geom::Pos2 first, geom::Pos2 opposite);
  // An empty text box at the cell nearest to the point.
  std::optional<doc::TextId> add_text_box(geom::Pos2 point);
  // A label on a materialized wire where the point lies nearest to it; none
  // (and nothing minted) for a wire without geometry.
  std::optional<doc::RouteLabelId> add_route_label(doc::RouteId route, geom::Pos2 point);
  void place_route_label(doc::RouteLabelId label, doc::FracVal distance);
  // Flips the lock when the block holds `expected`.
  void set_block_locked(doc::BlockId block, bool expected);
  // The pin's next I/O direction, unless its block is locked.
  void cycle_pin_kind(doc::PinId pin);
  // Each pin's, as one edit (see `flip_shape_pins` of many).
  void cycle_pin_kind(std::span<const doc::PinId> pins);
  // Clears the icons the request names, then deletes the rest with
  // everything it takes along. (The edit is named "delete", a keyword here.)
  void remove(const DeleteRequest& request);

  // --- pin slots, tags and ports (slot edits consult no lock) ---

  void nudge_pins(std::span<const doc::PinId> pins, std::int32_t delta);
  bool can_relocate_pins(std::span<const edit::PinPlacement> placements) const;
  // Authors the placements when they fit. The answer is whether they fit on
  // the read view as the call found it, so also in a read-only session.
  bool relocate_pins(std::span<const edit::PinPlacement> placements);
  void flip_block_vertical(doc::BlockId block);
  // A block's pins to the far edge, or one port turned around.
  void flip_shape_pins(shape::ShapeId target);
  // One pin to a slot of its block; when it moves, its wires of the scope
  // with their other end elsewhere lose their stale approach to where it
  // stood in the same gesture, as a dragged block's do
  // (`trim_partial_route_approaches`).
  void move_pin_snapped(doc::PinId pin, doc::PinSlot slot);
  void set_pin_tag(doc::PinId pin, std::string_view tag);
  // The batch forms, for a selection of many: one edit (under the same
  // name) doing what one call per target does in turn, each target taken
  // once however often it is listed. A gesture that makes a call per pin
  // authors, and is told of, each call apart; these author once. Each
  // target is read as the call finds it, so a block listed with one of its
  // own pins flips that pin once. (Many pins' moves are `relocate_pins`,
  // many pins' deletion `remove`.)
  void flip_shape_pins(std::span<const shape::ShapeId> targets);
  void set_pin_tag(std::span<const doc::PinId> pins, std::string_view tag);
  // A boundary port of the scope for the box dragged between two points: on
  // the scope's first free slot (West before East, from the top), its body
  // the box's left, top and width in cells, 2 cells high, the block grown
  // two cells at a time until it offers the slot. It is named "Port N" and
  // tagged "N" (N one past the scope's highest "Port n"), and points both
  // ways (InOut); add_pin takes a name, direction, tag and slot instead.
  // Refused in a locked scope; the minted id is answered either way.
  std::optional<doc::PinId> add_port_auto_named(geom::Pos2 first, geom::Pos2 opposite);

  // --- building a document in code (drawing_build.cpp) ---
  //
  // Each answers the new entity's id, or none when nothing was made (a
  // read-only session, a refusal, no id left to mint).

  // An area for the box dragged between two world points, snapped to
  // cells, titled "Untitled" (rename it with session::rename_title). Refused
  // in a locked scope.
  std::optional<doc::AreaId> add_area(geom::Pos2 first, geom::Pos2 opposite);
  // A pin on a block's edge with the name, direction and tag given (see
  // NewPin). Refused when the block is locked or absent, or its slot taken.
  std::optional<doc::PinId> add_pin(const NewPin& pin);
  // The picture as an image of the scope, where the placement puts it (see
  // edit::Placement), its payload filed in the document when it lacks it.
  // Refused when the payload is one no document files (edit::filable).
  std::optional<doc::ImageId> add_image(const doc::Asset& picture, const edit::Placement& placement);
  // The picture as the block's icon, a square centred on it; no lock is
  // consulted. Whether it changed anything: false for an absent block, a
  // payload no document files, or the same icon in place already.
  [[nodiscard]] bool set_icon(doc::BlockId block, const doc::Asset& picture);

  // --- moving shapes ---

  // The moved ports and every pin of the moved blocks the read view holds.
  std::unordered_set<doc::PinId> riding_pins(const std::unordered_set<doc::BlockId>& blocks,
                                             const std::unordered_set<doc::PinId>& ports) const;
  void move_shapes(std::span<const shape::ShapeId> shapes, geom::Vec2 delta);
  void move_shape(shape::ShapeId shape, geom::Vec2 delta);
  // Drops the stale approach corners of each scope wire with exactly one
  // end on a pin that rode with the items.
  void trim_partial_route_approaches(std::span<const shape::ShapeId> items);

  // --- resizing a shape by a corner ---

  // Where the drag puts the shape, as its Resized state draws it (a block
  // on whole cells and the height ladder); none when the shape is not in
  // the scope.
  std::optional<geom::Rect> resized_rect(const CornerDrag& drag) const;
  // The release of a corner drag: the shape takes resized_rect, the
  // rectangle the drag's last frame showed, as edit::resize writes a box
  // (a block's pins riding up and its icon along; a port body keeping its
  // row and height, a text box its measured height).
  void resize_shape(const CornerDrag& drag);

  // --- presentation ---

  // Measures the scope's text boxes whose text or width changed since they
  // were last measured (or never were), in the box text's font.
  template <class R>
  void refresh_text_extents(const render::DrawContext<R>& ctx) {
    for (const auto& [id, text] : scope_texts()) {
      if (presentation.extents.valid_for(id, *text)) continue;
      presentation.extents.insert(
          id, *text, render::measure_box_size(ctx.font(paint::FONT_TITLE), ctx.renderer, text->text, text->width));
    }
  }
  // --- wires laid again ---

  // Drops the wires' drawn geometry (ids without one are skipped) and, in
  // any case, forgets the presentation's wire stamp, so that the next
  // refresh lays every wire again and a solve before it finds none cached
  // for these.
  void rip_up(std::span<const doc::RouteId> routes);
  // Clears the wire's stored corners ("reroute") and rips it up, so that
  // the solve at the end of the gesture lays it from its anchors alone.
  void reroute(doc::RouteId route);
  // The same ("reroute_block", one edit per wire) for every scope wire with
  // an end on one of the block's pins, in ascending id.
  void reroute_block(doc::BlockId block);

  // A wire relaid through corners given in cells, with no router: straight
  // legs as they stand, a slanted one bent once, through anything in the
  // way. The presentation gets the new geometry (crossings of the scope
  // recomputed, its wire stamp forgotten); the answer is the corners to
  // store (locked where a locked previous corner stood) and each label's
  // distance along the new wire from where it was placed. None for a wire
  // the document lacks or whose ends have no anchors.
  std::optional<RelaidRoute> relay_route(doc::RouteId route, std::span<const router::Point> corners,
                                         std::span<const doc::Waypoint> previous,
                                         std::span<const std::pair<doc::RouteLabelId, geom::Pos2>> labels);

  // --- the scope's incremental re-solve ---

  // Re-solves the scope's wires on one router built for the whole scope
  // under the overrides. Wires whose drawn geometry still fits (same anchor
  // cells, no edge blocked, no doubling back, not ripped up, and drawn
  // again as it lies by a refresh once its corners are stored) keep it and
  // only weigh on the router; the others are laid again, in ascending id.
  //
  // Without a preview (commit mode) the answer is the corners each solved
  // wire should store, kept or laid again, in ascending id; with a
  // foreground only its wires are solved and the others weigh on the
  // router. With a preview the solved geometry is left in the presentation
  // alone (its wire stamp forgotten, so the next refresh restores the
  // document's), `resolved_routes` lists the wires laid again, and the
  // answer is empty. Crossings are recomputed for every wire of the scope.
  std::vector<edit::SolvedRoute> route_update_closed(std::span<const doc::RouteId> ripup,
                                                     const PositionOverrides& overrides,
                                                     const RidingMotion* preview, const Foreground* foreground);

  // --- previews: one frame each, nothing authored, no document made ---
  //
  // Each frame supposes the change and re-solves the scope's wires in
  // preview mode (`route_update_closed` with a riding motion), leaving the
  // result in the presentation until its next refresh. A frame carries the
  // whole change since the gesture began, not an increment, and starts
  // from the wires laid for the read document (what earlier frames wrote
  // put back first): it draws what it would draw as the view's first.

  // The moved shapes supposed at their translated rectangles (shapes not
  // in the scope skipped); the wires re-solved only when a block or a port
  // moves, every pin of a moved block and every moved port riding by the
  // first move's delta in whole cells. Whether the release (`move_shapes`
  // of the moves' shapes by the first move's delta) moves them: where it
  // would not (a block or port body would land on another, as
  // `edit::move_conflicts` tells), the frame draws every wire where it
  // stays, as the release leaves it.
  [[nodiscard]] bool suppose_drag(std::span<const Move> moves);
  // The shapes supposed at the new rectangles; the wires re-solved, no pin
  // riding, only when a block or a port is resized.
  void suppose_resize(std::span<const Supposed> resizes);
  // One frame of a corner drag: suppose_resize of the shape at
  // resized_rect, where resize_shape puts it (nothing when it is not in
  // the scope).
  void suppose_corner_drag(const CornerDrag& drag);
  // One block pin supposed at a slot, drawing what its release
  // (`move_pin_snapped` to the slot) commits: the pin rides, so its wires
  // are re-solved without their stale approach at its end, as the release
  // trims them. Whether the release moves the pin: where it would not
  // (another pin holds the slot, the pin stands there already), the frame
  // draws the wires where they stay. The supposed shapes are left alone.
  [[nodiscard]] bool suppose_pin_drag(doc::PinId pin, doc::PinSlot slot);
  // Block pins supposed at slots, every stored corner kept. The supposed
  // shapes are left alone.
  void suppose_pin_drags(std::span<const std::pair<doc::PinId, doc::PinSlot>> slots);

  // --- editing a wire's corners by hand ---

  // The plan of a grab of the scope's wire by cursors in world pixels: each
  // holds a stored corner within 7.5 px of it, or inserts a corner after
  // every planned corner that lies before it along the drawn wire. None for
  // a wire of another scope, one without drawn geometry, or a cursor that
  // falls on a corner inserted for an earlier cursor.
  std::optional<RouteEditSession> route_edit_session(doc::RouteId route, std::span<const geom::Pos2> cursors) const;

 private:
  // Writes the presentation's recorded drag frame again, as the solve
  // would, keeping what it overwrites for the next refresh.
  void replay_frame();
  // The trims of `trim_partial_route_approaches` for the pins that ride.
  void trim_approaches(const std::unordered_set<doc::PinId>& riding);
  // The current scope as the creating edits name it.
  edit::Scope edit_scope() const;
  template <class Edit>
  void author(std::string_view edit, Edit&& closure) {
    gesture.author({document, index}, edit, std::forward<Edit>(closure));
  }
};

}  // namespace quernel::editor::widget
