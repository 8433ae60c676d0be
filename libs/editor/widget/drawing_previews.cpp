// The previews of a drag, a resize and pin drags: each supposes the change
// and re-solves the scope's wires in preview mode, so that only the
// presentation (and the view's two preview lists) changes; nothing is
// authored and no document value is made.

#include <algorithm>
#include <unordered_set>
#include <utility>
#include <vector>

#include "editor/widget/drawing.h"
#include "editor/widget/drawing_movement.h"

namespace quernel::editor::widget {
namespace {

using shape::ShapeId;
using shape::ShapeKind;

bool moves_wires(ShapeId id) { return id.kind() == ShapeKind::Rect || id.kind() == ShapeKind::Port; }

bool no_pin_rides(doc::PinId) { return false; }

}  // namespace

void Drawing::suppose_drag(std::span<const Move> moves) {
  std::vector<Supposed> supposed_rects;
  supposed_rects.reserve(moves.size());
  for (const auto& [id, delta] : moves)
    if (const auto found = shape(id)) supposed_rects.emplace_back(id, found->gui_rect().translate(delta));
  suppose_shapes(supposed_rects);
  if (std::none_of(moves.begin(), moves.end(), [](const Move& m) { return moves_wires(m.first); })) return;

  std::vector<ShapeId> ids;
  ids.reserve(moves.size());
  for (const auto& [id, delta] : moves) ids.push_back(id);
  // One drag moves everything by one delta: the first move's.
  const MovedSet moved = moved_set_and_delta(ids, moves.front().second.x, moves.front().second.y);
  const std::unordered_set<doc::PinId> riding = riding_pins(moved.blocks, moved.ports);
  const RidingMotion motion{[&riding](doc::PinId pin) { return riding.contains(pin); }, moved.delta};
  route_update_closed({}, PositionOverrides{.rects = supposed_rects}, &motion, nullptr);
}

void Drawing::suppose_resize(std::span<const Supposed> resizes) {
  suppose_shapes(resizes);
  if (std::none_of(resizes.begin(), resizes.end(), [](const Supposed& r) { return moves_wires(r.first); })) return;
  const RidingMotion motion{no_pin_rides, {0, 0}};
  route_update_closed({}, PositionOverrides{.rects = resizes}, &motion, nullptr);
}

void Drawing::suppose_pin_drag(doc::PinId pin, doc::PinSlot slot) {
  const std::pair<doc::PinId, doc::PinSlot> placed[] = {{pin, slot}};
  const RidingMotion motion{[pin](doc::PinId p) { return p == pin; }, {0, 0}};
  route_update_closed({}, PositionOverrides{.slots = placed}, &motion, nullptr);
}

void Drawing::suppose_pin_drags(std::span<const std::pair<doc::PinId, doc::PinSlot>> slots) {
  const RidingMotion motion{no_pin_rides, {0, 0}};
  route_update_closed({}, PositionOverrides{.slots = slots}, &motion, nullptr);
}

}  // namespace quernel::editor::widget
