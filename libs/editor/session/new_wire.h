#pragma once
// A new wire drawn with the route tool, for hosts: the frames before the
// second click, each showing the way the wire would take from its pin to
// the pointer, and the click itself, one gesture that joins the pin to
// another pin or to a new pin on a free slot of a block. The stamped wire
// stores no corners; the commit's rider solves them like any wire it
// disturbs.

#include <expected>
#include <optional>
#include <variant>
#include <vector>

#include "doc/fold_error.h"
#include "doc/id.h"
#include "doc/pin_slot.h"
#include "editor/session/scene.h"
#include "editor/widget/drawing.h"
#include "geom/pos2.h"

namespace quernel::editor::session {

// The name the gesture's edit carries in its events.
inline constexpr std::string_view ADD_WIRE = "add_wire";

// A slot on the boundary of a block: a child block of the scope, or the
// scope's own block (whose new pin is then a port). The pin made there is
// edit::pin_init's: "Port N" tagged "N", pointing both ways (InOut); to
// give it a name, direction and tag, make it with Drawing::add_pin first
// and end the wire on it.
struct FreeSlot {
  doc::BlockId block;
  doc::PinSlot slot;
  friend bool operator==(const FreeSlot&, const FreeSlot&) = default;
};
// Where a new wire ends: a pin of the scope, or a free slot.
using WireEnd = std::variant<doc::PinId, FreeSlot>;

// What a wire gesture added: the wire, and the pin made at a free slot.
struct AddedWire {
  doc::RouteId route;
  std::optional<doc::PinId> pin;
  friend bool operator==(const AddedWire&, const AddedWire&) = default;
};

// Joins the pin to the end as one gesture (Scene::commit) in the current
// scope. None when nothing was added: the session is read-only, the scope
// or the end's block is locked, an end is not a pin of the scope (its
// ports and its child blocks' pins), the two ends are one pin, the slot is
// taken or out of the document extent, or no id is left. The fold's
// refusal otherwise, the document then unchanged.
[[nodiscard]] std::expected<std::optional<AddedWire>, doc::FoldError> add_wire(Scene& scene, doc::PinId from,
                                                                               const WireEnd& to);

// One frame of the route tool before the click: the way a wire from the
// pin's anchor to the head (world pixels, snapped to its cell) takes on the
// scope's scratch router (Drawing::scratch_closed_router), old wires
// weighing on it, as corners in world pixels from the anchor to the head.
// Empty when the pin has no anchor in the scope. A head on or inside a
// block has no way to it: the frame is then the router's fallback, two
// straight legs. Draws nothing and changes neither the drawing nor the
// router; a host over a pin passes its anchor (Drawing::anchor) as the
// head, and over a free slot of a child block the anchor its new pin will
// have, a cell beyond the block's edge on the slot's row: the router then
// gets the channel that pin will seed (Drawing::free_slot_seed), so the
// frame takes the way the commit lays.
std::vector<geom::Pos2> wire_tool_frame(const widget::Drawing& view, doc::PinId from, geom::Pos2 head);

}  // namespace quernel::editor::session
