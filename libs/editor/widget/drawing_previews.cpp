// The previews of a drag, a resize and pin drags: each supposes the change
// and re-solves the scope's wires in preview mode, so that only the
// presentation (and the view's two preview lists) changes; nothing is
// authored and no document value is made. Every frame starts from the
// wires laid for the read document, so that what it draws depends on its
// own suppositions alone, never on the frames before it.

#include <algorithm>
#include <bit>
#include <cstdint>
#include <unordered_set>
#include <utility>
#include <vector>

#include "editor/edit/move_conflicts.h"
#include "editor/edit/moving.h"
#include "editor/edit/pin_slots.h"
#include "editor/widget/drawing.h"
#include "editor/widget/drawing_movement.h"
#include "editor/widget/lay/refresh_routes.h"

namespace quernel::editor::widget {
namespace {

using shape::ShapeId;
using shape::ShapeKind;

bool moves_wires(ShapeId id) { return id.kind() == ShapeKind::Rect || id.kind() == ShapeKind::Port; }

bool no_pin_rides(doc::PinId) { return false; }

// A drag frame in words of 64 bits: the scope, then each move's shape and
// the bits of its delta.
std::vector<std::uint64_t> frame_key(doc::BlockId scope, std::span<const Move> moves) {
  std::vector<std::uint64_t> key;
  key.reserve(1 + 2 * moves.size());
  key.push_back(scope.value);
  for (const auto& [id, delta] : moves) {
    key.push_back((std::uint64_t{static_cast<std::uint8_t>(id.kind())} << 32) | id.number());
    key.push_back((std::uint64_t{std::bit_cast<std::uint32_t>(delta.x)} << 32) | std::bit_cast<std::uint32_t>(delta.y));
  }
  return key;
}

// Puts back the geometry earlier frames wrote over (only what they wrote),
// so that the frame about to be solved sees the wires as laid for the read
// document: a wire an earlier frame laid around a block keeps no detour.
void from_laid_wires(Drawing& d) { refresh_scope_routes(d.presentation, d.read(), d.scope_key()); }

}  // namespace

bool Drawing::suppose_drag(std::span<const Move> moves) {
  from_laid_wires(*this);
  std::vector<Supposed> supposed_rects;
  supposed_rects.reserve(moves.size());
  for (const auto& [id, delta] : moves)
    if (const auto found = shape(id)) supposed_rects.emplace_back(id, found->gui_rect().translate(delta));
  suppose_shapes(supposed_rects);
  if (std::none_of(moves.begin(), moves.end(), [](const Move& m) { return moves_wires(m.first); })) return true;

  // Pointer events repeat a drag snapped to cells: a frame asked again
  // from the same geometry writes what it wrote before. A frame is kept
  // only where its drop was allowed, which the same document and moves
  // answer alike.
  auto& routes = presentation.routes;
  const doc::DocStamp stamp = read().doc.stamp();
  const std::vector<std::uint64_t> key = frame_key(scope_key(), moves);
  if (routes.frame && routes.frame->stamp == stamp && routes.frame->key == key) {
    replay_frame();
    return true;
  }

  std::vector<ShapeId> ids;
  ids.reserve(moves.size());
  for (const auto& [id, delta] : moves) ids.push_back(id);
  // A drop the release refuses leaves every wire as laid. The blocks where
  // they stand come flat from the layer the scene drew, where it has.
  if (!edit::move_conflicts(read(), ids, edit::Moving::Group, moves.front().second.x, moves.front().second.y,
                            standing_blocks(read().doc))
           .empty()) {
    resolved_routes.clear();
    return false;
  }

  // One drag moves everything by one delta: the first move's.
  const MovedSet moved = moved_set_and_delta(ids, moves.front().second.x, moves.front().second.y);
  const std::unordered_set<doc::PinId> riding = riding_pins(moved.blocks, moved.ports);
  const RidingMotion motion{[&riding](doc::PinId pin) { return riding.contains(pin); }, moved.delta};
  route_update_closed({}, PositionOverrides{.rects = supposed_rects}, &motion, nullptr);
  if (!routes.overwritten || routes.overwritten->stamp != stamp) return true;
  presentation::Presentation::Frame frame{stamp, key, {}, resolved_routes};
  frame.wrote.reserve(routes.overwritten->saved.size());
  for (const auto& [id, was] : routes.overwritten->saved) frame.wrote.emplace_back(id, routes.geometry.at(id));
  routes.frame = std::move(frame);
  return true;
}

void Drawing::replay_frame() {
  auto& routes = presentation.routes;
  const presentation::Presentation::Frame& frame = *routes.frame;
  auto& kept = routes.overwritten.emplace(presentation::Presentation::Overwritten{frame.stamp, {}, {}});
  for (const auto& [id, g] : frame.wrote) {
    kept.keep(id, routes.geometry);
    routes.geometry.insert_or_assign(id, g);
  }
  routes.stamp.reset();
  resolved_routes = frame.resolved;
}

void Drawing::suppose_resize(std::span<const Supposed> resizes) {
  from_laid_wires(*this);
  suppose_shapes(resizes);
  if (std::none_of(resizes.begin(), resizes.end(), [](const Supposed& r) { return moves_wires(r.first); })) return;
  const RidingMotion motion{no_pin_rides, {0, 0}};
  route_update_closed({}, PositionOverrides{.rects = resizes}, &motion, nullptr);
}

bool Drawing::suppose_pin_drag(doc::PinId pin, doc::PinSlot slot) {
  from_laid_wires(*this);
  // A release the edit refuses leaves every wire as laid.
  if (!edit::pin_moves_to(read(), pin, slot)) {
    resolved_routes.clear();
    return false;
  }
  // The pins of a short block all ride up or down when the move changes
  // how far: each supposed where the release puts it.
  std::vector<std::pair<doc::PinId, doc::PinSlot>> placed{{pin, slot}};
  if (const doc::Pin* record = read().doc.pin(pin); record != nullptr && !record->owner.is_zero())
    if (const auto owner = shape(ShapeId::rect(record->owner)); owner && owner->block() != nullptr)
      placed = owner->block()->slots_once_moved(owner->gui_rect(), pin, slot);
  // The pin rides, in place: its wires leave out their approach to where
  // it stood, as the release trims it.
  const RidingMotion motion{[pin](doc::PinId p) { return p == pin; }, {0, 0}};
  route_update_closed({}, PositionOverrides{.slots = placed}, &motion, nullptr);
  return true;
}

void Drawing::suppose_pin_drags(std::span<const std::pair<doc::PinId, doc::PinSlot>> slots) {
  from_laid_wires(*this);
  const RidingMotion motion{no_pin_rides, {0, 0}};
  route_update_closed({}, PositionOverrides{.slots = slots}, &motion, nullptr);
}

}  // namespace quernel::editor::widget
