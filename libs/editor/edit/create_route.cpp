/*
 * Stamps a wire from an existing start pin to either an existing end pin or a new pin on a free
 * slot. Every check runs before any push, so a refused stamp leaves the builder untouched. A Slot
 * end builds its pin with pin_init from the slot's own proof; the pin is pushed ahead of the wire
 * that names it. Scope membership for both ends goes through pin_of_scope, which walks block
 * parents by looking them up in the document.
 */
#include "editor/edit/create_route.h"

#include <optional>

#include "doc/document.h"
#include "doc/doc_index.h"
#include "doc/op_codes.h"
#include "editor/edit/create_pin.h"
#include "editor/edit/extent.h"
#include "editor/edit/wire_scope.h"

namespace quernel::editor::edit {
namespace {

// Gives pin_of_scope a parent lookup; a block the document lacks yields nullopt.
bool of_scope(const doc::Document& document, doc::BlockId pin_owner, doc::BlockId scope_owner) {
  return pin_of_scope(pin_owner, scope_owner, [&](doc::BlockId id) -> std::optional<doc::BlockId> {
    const doc::Block* block = document.block(id);
    if (block == nullptr) return std::nullopt;
    return block->parent;
  });
}

}  // namespace

void route(const doc::DocView& view, RouteStamp stamp, doc::CommitBuilder& builder) {
  const doc::Document& document = view.doc;
  // The wire's own proof must still hold, and its route id must be unused.
  if (!still_holds(document, stamp.scope) || document.route(stamp.id) != nullptr) return;
  const doc::Pin* start = document.pin(stamp.from);
  if (start == nullptr || !in_extent(stamp.corners)) return;
  const doc::BlockId scope_owner = stamp.scope.owner();
  // The start pin must belong to the scope that will own the wire.
  if (!of_scope(document, start->owner, scope_owner)) return;

  std::optional<doc::Pin> destination;
  doc::PinId to;
  if (const auto* slot_end = std::get_if<RouteEnd::Slot>(&stamp.end.end)) {
    // The Slot end carries its own proof, which is checked on its own: the destination's block may
    // be gone or locked while the wire's scope is not.
    if (!still_holds(document, slot_end->scope) || document.pin(stamp.end_pin) != nullptr) return;
    // A slot past the extent or already held by a pin of that scope stops the stamp before any pin
    // is built.
    if (!in_extent(slot_end->slot) || taken_slots(view, slot_end->scope.scope()).contains(slot_end->slot)) return;
    destination = pin_init(view, slot_end->scope, slot_end->slot);
    // pin_init gives none when the body would leave the extent. A block outside the wire's scope
    // is refused here too.
    if (!destination || !of_scope(document, destination->owner, scope_owner)) return;
    to = stamp.end_pin;
  } else {
    to = std::get<RouteEnd::Pin>(stamp.end.end).id;
    // A wire from a pin to itself joins nothing and has no edges to draw.
    const doc::Pin* end = document.pin(to);
    if (to == stamp.from || end == nullptr || !of_scope(document, end->owner, scope_owner)) return;
  }

  // The destination pin is pushed before the wire, so the wire's `to` names a pin created earlier
  // in the same commit.
  if (destination) builder.push(doc::op::create(to, std::move(*destination)));
  doc::Route wire;
  // The name keeps its default, which the tests expect to be empty.
  wire.owner = stamp.scope.owner();
  wire.role = doc::Role::Accent0;
  wire.waypoints = std::move(stamp.corners);
  wire.from = stamp.from;
  wire.to = to;
  builder.push(doc::op::create(stamp.id, std::move(wire)));
}

}  // namespace quernel::editor::edit
