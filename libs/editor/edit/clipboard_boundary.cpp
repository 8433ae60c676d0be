/*
 * Places pasted pins on the receiving block's edge. Boundary::of keeps the scope's block only when
 * the document holds it unlocked, together with the slots its pins already take. paste_pins then
 * asks next_slot for one place per pin before pushing anything, and checks every body and the
 * grown block against the extent. Only after that does it create each pin under a fresh id.
 * Finally push_growth adds the one height update that grown_height derives from the last place
 * handed out.
 */
#include "editor/edit/clipboard_boundary.h"

#include <algorithm>

#include "doc/doc_index.h"
#include "doc/document.h"
#include "doc/op_codes.h"
#include "editor/edit/extent.h"

namespace quernel::editor::edit {
namespace {

// The block's rect at the grown height, or none outside the extent.
std::optional<doc::GridRect> grown_rect(const doc::Block& block, std::uint64_t height) {
  // Clamping to INT64_MAX before the cast keeps a 64-bit height from turning negative; grid_rect
  // then gives none for anything past the extent.
  return grid_rect(block.rect.top_left.x, block.rect.top_left.y, block.rect.size.w,
                   static_cast<std::int64_t>(std::min<std::uint64_t>(height, INT64_MAX)));
}

}  // namespace

Boundary Boundary::of(const doc::DocView& view, Scope scope) {
  std::optional<doc::Block> block;
  if (const auto id = scope.block()) {
    const doc::Block* record = view.doc.block(*id);
    if (record != nullptr && !record->locked) block = *record;
  }
  return Boundary(scope, std::move(block), taken_slots(view, scope));
}

doc::PinSlot Boundary::next_slot() {
  // The scan resumes at the last place handed out, or at the default slot before any hand-out,
  // because every earlier place was taken then and stays taken.
  const doc::PinSlot slot = first_free_slot(taken_, last_.value_or(doc::PinSlot{}));
  taken_.insert(slot);
  last_ = slot;
  return slot;
}

std::optional<std::uint64_t> Boundary::grown_height() const {
  if (!block_ || !last_) return std::nullopt;
  const std::uint32_t height = block_->rect.size.h;
  // height_offering gives the height needed to offer the last place's offset; when it equals the
  // current height, the block need not grow.
  const std::uint64_t grown = height_offering(height, last_->offset);
  if (grown == height) return std::nullopt;
  return grown;
}

bool Boundary::in_extent() const {
  // A place past the extent fails even when the block need not grow.
  if (last_ && !edit::in_extent(*last_)) return false;
  const auto height = grown_height();
  // grown_height is none when there is no block, so block_ is dereferenced only when a grown
  // height exists.
  return !height || grown_rect(*block_, *height).has_value();
}

void Boundary::push_growth(doc::CommitBuilder& builder) const {
  const auto height = grown_height();
  if (!height) return;
  const auto rect = grown_rect(*block_, *height);
  if (!rect) return;
  builder.push(doc::op::update(scope_.wire_id(), doc::BlockUpdate::Rect{*rect}));
}

std::vector<doc::PinId> paste_pins(const doc::DocView& view, Scope scope,
                                   std::span<const std::pair<doc::PinId, doc::Pin>> pins, doc::Allocator& allocator,
                                   doc::CommitBuilder& builder) {
  Boundary boundary = Boundary::of(view, scope);
  // These checks run before any place is handed out or any id is taken, so a refusal leaves the
  // allocator untouched.
  if (!boundary.block() || pins.empty() || !allocator.has_room<doc::PinKind>(pins.size())) return {};
  // Every place first, so that nothing is pushed when one would not fit.
  std::vector<doc::PinSlot> slots;
  slots.reserve(pins.size());
  for (const auto& entry : pins) {
    if (!in_extent(entry.second.rect)) return {};
    slots.push_back(boundary.next_slot());
  }
  // This catches a grown height past the extent before anything is pushed.
  if (!boundary.in_extent()) return {};

  std::vector<doc::PinId> landed;
  landed.reserve(pins.size());
  for (std::size_t i = 0; i < pins.size(); ++i) {
    // has_room was checked for the whole list above; the ids follow the counter in list order.
    const doc::PinId id{++allocator.pins};
    doc::Pin record = pins[i].second;
    record.slot = slots[i];
    // The carried owner and slot are replaced; every other field, the body included, lands as
    // carried.
    record.owner = scope.wire_id();
    builder.push(doc::op::create(id, std::move(record)));
    landed.push_back(id);
  }
  // The growth is pushed after every pin create, as the last op.
  boundary.push_growth(builder);
  return landed;
}

}  // namespace quernel::editor::edit
