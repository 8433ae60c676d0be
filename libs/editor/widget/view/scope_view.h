#pragma once
// The scope as the gesture's current prediction shows it, for reading: the
// document and its index, the scope path, the presentation caches, the
// scope's shapes, layers and wires, the places a preview supposes shapes
// at, and the lattice its wires route on. Everything below the drawing
// (laying wires, solving, hit testing, alignment) reads the scope through
// this view; `ScopeView` composes it with the edits, previews and commits.
//
// Every read goes through the gesture: while it holds a current prediction
// the view answers from the predicted document, so a gesture sees what it
// has authored before anything is committed.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "doc/doc_index.h"
#include "doc/document.h"
#include "doc/id.h"
#include "editor/edit/standing_blocks.h"
#include "editor/gesture/gesture.h"
#include "editor/path.h"
#include "editor/presentation/presentation.h"
#include "editor/render/resize_mode.h"
#include "editor/shape/shape_id.h"
#include "editor/shape/shape_ref.h"
#include "editor/widget/view/frame_inputs.h"
#include "editor/widget/wires/auto_route_labels.h"
#include "editor/widget/wires/position_overrides.h"
#include "geom/pos2.h"
#include "geom/rect.h"
#include "router/builder.h"
#include "router/channel.h"
#include "router/closed_router.h"
#include "router/point.h"

namespace quernel::editor::widget {

// An index of the scope's shapes and wires by their boxes, built elsewhere.
struct SpatialIndex;

template <class Shape>
using Layer = std::vector<std::pair<shape::ShapeId, Shape>>;
using ShapeItem = std::pair<shape::ShapeId, shape::ShapeRef>;
using Supposed = std::pair<shape::ShapeId, geom::Rect>;
// A shape's corner dragged by a pixel offset from where the resize began.
struct CornerDrag {
  shape::ShapeId shape;
  render::ResizeMode corner = render::ResizeMode::RightBottom;
  geom::Vec2 offset;
};
template <doc::EntityKind K>
using Members = std::vector<std::pair<doc::Id<K>, const doc::record_t<K>*>>;

// The order shapes come in when they are gathered from boxes: blocks,
// ports, texts, images, areas, icons (images before areas).
int candidate_rank(shape::ShapeKind kind);

// What `ScopeView::build_router_within` builds its lattice from, given the
// scope's routing shapes: for a caller that already holds the shapes, or
// rebuilds a router it keeps.
router::RouterNGBuilder router_inputs(std::span<const ShapeItem> shapes, std::optional<geom::Rect> within,
                                      const PositionOverrides& overrides, std::span<const router::Point> points);
// Each pin's anchor on the routing shapes under the overrides, in the
// shapes' order (a block's pins in its order, a port's own): where wires
// end and where the lattice seeds each pin.
using PinAnchors = std::vector<std::pair<doc::PinId, geom::Pos2>>;
PinAnchors shape_pin_anchors(std::span<const ShapeItem> shapes, const PositionOverrides& overrides);
// The seed the lattice grows beside a pin anchored at `anchor` on a shape
// standing at `r`: a zero-cost horizontal channel one cell further out
// than the anchor, away from the shape's horizontal centre.
router::ChannelSeed pin_channel_seed(geom::Pos2 anchor, const geom::Rect& r);
// Those of every pin the routing shape lists, as it stands.
std::vector<router::ChannelSeed> pin_seeds(const ShapeItem& shape);
// The same into `builder`, emptied first, whose lists keep their memory;
// with `anchors`, those `shape_pin_anchors` gives for the same shapes and
// overrides, which are then not worked out again.
void router_inputs(router::RouterNGBuilder& builder, std::span<const ShapeItem> shapes,
                   std::optional<geom::Rect> within, const PositionOverrides& overrides,
                   std::span<const router::Point> points, const PinAnchors* anchors = nullptr);

struct ScopeView {
  // Shapes a preview has placed at supposed world rectangles.
  std::vector<Supposed> supposed{};
  const doc::Document& document;
  const doc::DocIndex& index;
  const BlockPath& scopes;
  presentation::Presentation& presentation;
  gesture::Gesture& gesture;
  // The host's index of this scope (`CachedIndex::get`), which the candidate
  // queries then consult; none: they take the whole scope.
  const SpatialIndex* spatial = nullptr;

  // --- reading the scope ---

  // The gesture's prediction while current, else the committed pair.
  doc::DocView read() const { return gesture.read_view({document, index}); }
  // The current scope's block; none at the root.
  std::optional<doc::BlockId> scope() const { return scopes.last(); }
  // The current scope's key in the index: its block, or 0 at the root.
  doc::BlockId scope_key() const { return scope().value_or(doc::ROOT); }

  // A child block of the scope that the read document holds.
  const doc::Block* block(doc::BlockId id) const;
  // The shape under the id when it belongs to the scope.
  std::optional<shape::ShapeRef> shape(shape::ShapeId id) const;
  // Blocks, ports, texts and images of the scope, in that layer order,
  // each ascending by id. Areas and icons are layers of their own.
  std::vector<ShapeItem> shapes() const;
  shape::BlockShape shape_of_block(doc::BlockId id, const doc::Block& record) const;
  // The pins filed under the block (none: the root), ascending.
  Members<doc::PinKind> block_pins(std::optional<doc::BlockId> block) const;
  Members<doc::TextKind> scope_texts() const;
  std::vector<doc::RouteId> scope_route_ids() const;
  // The scope's wires with their records, ascending.
  Members<doc::RouteKind> scope_routes() const;

  // Patched from the last layer this thread made where few records
  // changed since (see blocks_layer_patch.h), else made afresh.
  Layer<shape::BlockShape> blocks_layer() const { return *shared_blocks_layer(); }
  // The same, shared with the thread's kept layer: a pass over a big
  // scope reads it without a copy of every block's shape.
  std::shared_ptr<const Layer<shape::BlockShape>> shared_blocks_layer() const;
  // The scope's child blocks in `of` where they stand, as this thread's
  // kept blocks layer holds them (or carries them to `of`, a later
  // document), borrowed until the thread next makes a blocks layer or asks
  // this of another document; none when it holds another scope's, or so
  // much changed since its document that a walk costs less.
  std::optional<edit::StandingBlocks> standing_blocks(const doc::Document& of) const;
  Layer<shape::PortShape> ports_layer() const;
  Layer<shape::TextShape> texts_layer() const;
  Layer<shape::Artwork> images_layer() const;
  Layer<shape::AreaShape> areas() const;
  // The icons of the child blocks that carry one.
  Layer<shape::Artwork> icons() const;

  // A wire of the scope with its labels.
  std::optional<Wire> auto_route(doc::RouteId id) const;
  // The icon of a child block that carries one.
  const doc::Icon* icon(doc::BlockId block) const;
  const doc::Image* image(doc::ImageId id) const;
  const doc::Text* text_box(doc::TextId id) const;

  // The shapes and wires that may lie under a world rectangle (its corners
  // in either order), in layer order: with a spatial index those whose box
  // meets it, without one every one of the scope.
  std::vector<ShapeItem> shape_candidates(const geom::Rect& rect) const;
  std::vector<std::pair<doc::RouteId, Wire>> route_candidates(const geom::Rect& rect) const;
  // What a spatial index answered, kept to blocks, ports, texts and images
  // that still resolve, ordered by kind rank then id.
  std::vector<ShapeItem> ranked_shape_hits(std::span<const shape::ShapeId> hits) const;
  // Wires that still resolve, in the scope's ascending order.
  std::vector<std::pair<doc::RouteId, Wire>> ranked_route_hits(std::span<const doc::RouteId> hits) const;

  // The scope is a block the read document holds locked.
  bool current_locked() const;
  // A block's own lock; a port's is its scope's.
  bool shape_owner_locked(shape::ShapeId id) const;
  // The pin's owner block is held and locked.
  bool pin_owner_locked(doc::PinId pin) const;

  // --- wire anchors and the scope's router ---

  // What wires route around: the scope's child blocks, then its own ports,
  // each ascending by id. Texts, areas and images never count.
  std::vector<ShapeItem> routing_shapes() const;
  // Where a wire attaches to the pin as the scope shows it now: beside a
  // child block's edge at the pin's row, or beyond the tip of one of the
  // scope's ports. None for any other pin.
  std::optional<geom::Pos2> anchor(doc::PinId pin) const;
  // The same with shapes and block pins where the overrides put them.
  std::optional<geom::Pos2> anchor_pos_overridden(doc::PinId pin, const PositionOverrides& overrides) const;
  // `anchor` of each pin, in order, each block's shape built and its pins
  // placed once for all the pins asked of it: a look over many pins of one
  // block costs what the block holds, not that times the pins.
  std::vector<std::optional<geom::Pos2>> anchors(std::span<const doc::PinId> pins) const;
  // The scope's closed lattice: every routing shape an obstacle with a seed
  // beyond each of its pins, then the given lattice points. A region keeps
  // the shapes that meet it and the points inside it, borders included.
  router::ClosedRouter build_router_within(std::optional<geom::Rect> within, const PositionOverrides& overrides,
                                           std::span<const router::Point> points) const;
  // What that build is made from, for a router rebuilt in place.
  router::RouterNGBuilder router_builder_within(std::optional<geom::Rect> within, const PositionOverrides& overrides,
                                                std::span<const router::Point> points) const;
  // The cells of each scope wire's anchors (those that resolve) and stored
  // corners, wire by wire in ascending id: the points a lattice of the
  // scope's wires is built on.
  std::vector<router::Point> wire_lattice_points() const;
  // The lattice a new wire is drawn on: the wires' ends and corners become
  // lattice points, and every materialized wire weighs on its edges, so a
  // new wire keeps off the old ones. Kept in the presentation for the next
  // frame with the same document, scope, points, seeds and drawn wires.
  // The seeds are channels of pins not made yet (`free_slot_seed`).
  ScratchRouter scratch_closed_router(std::span<const router::Point> points,
                                      std::span<const router::ChannelSeed> seeds = {}) const;
  // The channel a new pin would seed on a free slot of a child block whose
  // anchor falls on the cell of `head` (world pixels), as the lattice gets
  // it once the pin is made; the lowest such block's. None when the cell is
  // no free slot's anchor.
  std::optional<router::ChannelSeed> free_slot_seed(geom::Pos2 head) const;

  // The shapes the scene of the scope draws: its pictures, areas, child
  // blocks and their pins, ports, wires and text boxes; the pins as the
  // scope's blocks layer holds them, which a pass has in hand (asking the
  // index block by block would walk a big scope's memory once more).
  std::size_t scope_shape_count(const Layer<shape::BlockShape>& blocks) const;
  // The labels of the scope's wires: one text each, drawn with its wire.
  std::size_t scope_route_label_count() const;

 protected:
  // The scope's index record in the read view, or null.
  const doc::BlockIndex* scope_members() const;
  // Whether the record's owner is the current scope (its index record held).
  bool owned_here(doc::BlockId owner) const;
};

}  // namespace quernel::editor::widget
