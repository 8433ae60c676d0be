/*
 * Moves pins between slots on their blocks' sides and turns each accepted move into PinUpdate ops.
 * Multi-pin moves funnel into relocate, which pushes nothing unless relocation_fits accepts the
 * whole set, then pushes only the slots that change; nudge_pins clamps a shift before handing its
 * result to relocate. Slot capacity comes from a block's height, and owned_pins_ordered gives a
 * block's pins by id so flips push ops in a fixed order. A root port (owner zero) has no block:
 * nudge_pins skips it and relocation_fits refuses it.
 */
#include "editor/edit/pin_slots.h"

#include <algorithm>
#include <limits>
#include <map>
#include <set>
#include <tuple>
#include <unordered_set>

#include "doc/document.h"
#include "doc/doc_index.h"
#include "doc/op_codes.h"
#include "editor/edit/extent.h"
#include "editor/edit/lower.h"
#include "editor/edit/standing.h"

namespace quernel::editor::edit {
namespace {

// The block a pin sits on; none for a port of the root (owner 0).
const doc::Block* owner_block(const doc::Document& document, const doc::Pin& pin) {
  return pin.owner.is_zero() ? nullptr : document.block(pin.owner);
}

// Whether a pin of the scope other than those excluded stands at the place.
template <class Excluded>
bool place_held(const doc::DocView& view, doc::BlockId scope, doc::PinSlot place, Excluded&& excluded) {
  const doc::BlockIndex* members = view.index.scope(scope);
  if (members == nullptr) return false;
  for (const doc::PinId id : members->pins) {
    if (excluded(id)) continue;
    const doc::Pin* sibling = view.doc.pin(id);
    if (sibling != nullptr && sibling->slot == place) return true;
  }
  return false;
}

void push_slot(doc::CommitBuilder& builder, doc::PinId pin, doc::PinSlot slot) {
  builder.push(doc::op::update(pin, doc::PinUpdate::Slot{slot}));
}

}  // namespace

std::vector<std::pair<doc::PinId, const doc::Pin*>> owned_pins_ordered(const doc::Document& document,
                                                                     const doc::DocIndex& index,
                                                                     doc::BlockId block) {
  std::vector<std::pair<doc::PinId, const doc::Pin*>> pins;
  const doc::BlockIndex* members = index.scope(block);
  if (members == nullptr) return pins;
  for (const doc::PinId id : members->pins)
    if (const doc::Pin* record = document.pin(id)) pins.emplace_back(id, record);
  // Sorted by id, so callers push their ops in id order whatever order the index keeps.
  std::ranges::sort(pins, {}, [](const auto& entry) { return entry.first; });
  return pins;
}

std::uint32_t capacity(const doc::Block& block) { return slot_capacity(block.rect.size.h); }

void nudge_pins(const doc::DocView& view, std::span<const doc::PinId> pins, std::int32_t delta,
                doc::CommitBuilder& builder) {
  // The allowed shift range, narrowed by each pin to [-offset, capacity - offset]; held in 64 bits
  // so negating an offset or subtracting it from a capacity cannot overflow.
  std::int64_t lo = std::numeric_limits<std::int32_t>::min();
  std::int64_t hi = std::numeric_limits<std::int32_t>::max();
  std::vector<PinPlacement> working;
  for (const doc::PinId id : pins) {
    const doc::Pin* pin = view.doc.pin(id);
    const doc::Block* block = pin == nullptr ? nullptr : owner_block(view.doc, *pin);
    // Absent pins and root ports are left out and do not narrow the range.
    if (block == nullptr) continue;
    working.push_back({id, pin->slot});
    const std::int64_t offset = pin->slot.offset;
    lo = std::max(lo, -offset);
    hi = std::min(hi, std::int64_t{capacity(*block)} - offset);
  }
  // lo above hi means no single shift fits every pin: a pin at 0 on capacity 4 allows [0, 4], one
  // at 10 on capacity 6 allows [-10, -4], leaving nothing.
  if (working.empty() || lo > hi) return;
  // Delta is clamped into the range: with offsets 2 and 5 on capacity 6 the range is [-2, 1], so
  // delta 3 shifts by 1 and delta -4 by -2; a shift of 0 pushes nothing.
  const std::int64_t shift = delta < lo ? lo : std::min<std::int64_t>(delta, hi);
  if (shift == 0) return;
  // The range keeps every shifted offset between 0 and its block's capacity.
  for (PinPlacement& placement : working)
    placement.slot.offset = static_cast<std::uint32_t>(std::int64_t{placement.slot.offset} + shift);
  // relocate still checks the shifted places against pins that stay, and may push nothing.
  relocate(view, working, builder);
}

void flip_vertical(const doc::DocView& view, doc::BlockId block, doc::CommitBuilder& builder) {
  const doc::Block* record = block.is_zero() ? nullptr : view.doc.block(block);
  if (record == nullptr) return;
  const std::uint32_t cap = capacity(*record);
  const auto pins = owned_pins_ordered(view.doc, view.index, block);

  using Place = std::pair<doc::PinSide, std::uint32_t>;
  std::vector<doc::PinSlot> mirrored;
  mirrored.reserve(pins.size());
  // Each new place and the place it came from: two pins that stood apart
  // must not meet (pins already sharing a place may stay together).
  std::map<Place, Place> origin;
  for (const auto& [id, pin] : pins) {
    const doc::PinSlot from = pin->slot;
    // Mirroring maps offset o to cap - o, so with capacity 6 offsets 2 and 3 become 4 and 3; an
    // offset past the capacity lands on 0.
    const doc::PinSlot to{from.side, from.offset > cap ? 0u : cap - from.offset};
    const auto [it, inserted] = origin.try_emplace(Place{to.side, to.offset}, Place{from.side, from.offset});
    // Two pins from different places meeting refuses the whole flip; nothing has been pushed yet,
    // since pushes wait for the second loop.
    if (!inserted && it->second != Place{from.side, from.offset}) return;
    mirrored.push_back(to);
  }
  for (std::size_t i = 0; i < pins.size(); ++i)
    if (mirrored[i].offset != pins[i].second->slot.offset) push_slot(builder, pins[i].first, mirrored[i]);
}

bool relocation_fits(const doc::DocView& view, std::span<const PinPlacement> placements) {
  std::unordered_set<doc::PinId> moving;
  for (const PinPlacement& placement : placements) moving.insert(placement.pin);

  using Place = std::tuple<doc::BlockId, std::uint32_t, doc::PinSide>;
  std::set<Place> claimed;
  // The places the siblings that stay hold, each owner's pins walked once
  // when a member of it is first met: a group of every pin of a big block
  // would otherwise walk the block once per member.
  std::set<Place> held;
  std::unordered_set<doc::BlockId> walked;
  for (const PinPlacement& placement : placements) {
    const doc::Pin* pin = view.doc.pin(placement.pin);
    if (pin == nullptr) return false;
    const doc::Block* block = owner_block(view.doc, *pin);
    if (block == nullptr) return false;
    // Two placements claiming the same side and offset of one owner collide with each other.
    if (!claimed.emplace(pin->owner, placement.slot.offset, placement.slot.side).second) return false;
    if (placement.slot.offset > capacity(*block)) return false;
    if (const doc::BlockIndex* members = view.index.scope(pin->owner); members != nullptr && walked.insert(pin->owner).second)
      for (const doc::PinId id : members->pins)
        if (const doc::Pin* sibling = view.doc.pin(id); sibling != nullptr && !moving.contains(id))
          held.emplace(pin->owner, sibling->slot.offset, sibling->slot.side);
    // Moving pins are left out of held, so a pin may take a place another member of the group is
    // leaving, as in a swap.
    if (held.contains({pin->owner, placement.slot.offset, placement.slot.side})) return false;
  }
  return true;
}

void relocate(const doc::DocView& view, std::span<const PinPlacement> placements, doc::CommitBuilder& builder) {
  if (!relocation_fits(view, placements)) return;
  for (const PinPlacement& placement : placements) {
    const doc::Pin* pin = view.doc.pin(placement.pin);
    if (pin != nullptr && pin->slot != placement.slot) push_slot(builder, placement.pin, placement.slot);
  }
}

bool pin_moves_to(const doc::DocView& view, doc::PinId pin, doc::PinSlot place) {
  const doc::Pin* record = view.doc.pin(pin);
  // The single-pin test checks in_extent and stands rather than the owner's capacity, and ignores
  // only the pin itself when looking for a sibling at the place.
  if (record == nullptr || record->slot == place || !in_extent(place) || !stands(view.doc, pin)) return false;
  return !place_held(view, record->owner, place, [&](doc::PinId id) { return id == pin; });
}

void move_pin(const doc::DocView& view, doc::PinId pin, std::uint32_t offset, doc::PinSide side,
              doc::CommitBuilder& builder) {
  const doc::PinSlot place{side, offset};
  if (pin_moves_to(view, pin, place)) push_slot(builder, pin, place);
}

void flip_pins(const doc::DocView& view, FlipTarget target, doc::CommitBuilder& builder) {
  if (const auto* pin = std::get_if<doc::PinId>(&target)) {
    const doc::Pin* record = view.doc.pin(*pin);
    if (record != nullptr && stands(view.doc, *pin))
      builder.push(doc::op::update(*pin, doc::PinUpdate::FlipLR{!record->flip_lr}));
    return;
  }
  const doc::BlockId block = std::get<doc::BlockId>(target);
  if (block.is_zero() || view.doc.block(block) == nullptr) return;
  for (const auto& [id, record] : owned_pins_ordered(view.doc, view.index, block)) {
    // Every pin of the block swaps side at the same offset, West to East and any other side to
    // West, followed by its flip toggle; no fit check runs here.
    const doc::PinSide far =
        record->slot.side == doc::PinSide::West ? doc::PinSide::East : doc::PinSide::West;
    push_slot(builder, id, doc::PinSlot{far, record->slot.offset});
    builder.push(doc::op::update(id, doc::PinUpdate::FlipLR{!record->flip_lr}));
  }
}

}  // namespace quernel::editor::edit
