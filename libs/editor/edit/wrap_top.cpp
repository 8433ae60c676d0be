/*
 * Builds the op-codes that put a new root-level block above the document's top block. Every check,
 * including the demoted block's new height, runs before the first push, so any early return leaves
 * the builder untouched. Then the new block is created, the old top is reparented and possibly
 * resized, and the new block is named top.
 */
#include "editor/edit/wrap_top.h"

#include <algorithm>
#include <cstdint>
#include <optional>

#include "doc/document.h"
#include "doc/doc_index.h"
#include "doc/op_codes.h"
#include "editor/edit/create.h"
#include "editor/edit/extent.h"
#include "editor/edit/lower.h"
#include "geom/grid.h"

namespace quernel::editor::edit {
namespace {

// The highest slot offset among the pins filed under the block, 0 without pins.
std::uint32_t lowest_pin_offset(const doc::DocView& view, doc::BlockId block) {
  // Stays 0 when the block has no scope in the index or none of its pins are found.
  std::uint32_t highest = 0;
  if (const doc::BlockIndex* members = view.index.scope(block)) {
    for (const doc::PinId id : members->pins)
      if (const doc::Pin* pin = view.doc.pin(id)) highest = std::max(highest, pin->slot.offset);
  }
  return highest;
}

}  // namespace

void wrap_top(const doc::DocView& view, doc::BlockId new_root, doc::CommitBuilder& builder) {
  const doc::Document& document = view.doc;
  if (new_root.is_zero() || document.block(new_root) != nullptr) return;

  doc::Block root;
  root.parent = doc::ROOT;
  root.rect = doc::GridRect{{0, 0}, {8, 16}};
  root.role = doc::Role::Accent0;
  root.title = doc::Label{next_free_title(document, "top_"), doc::LabelSide::Bottom, {}, false};
  root.type_label = doc::Label{"", doc::LabelSide::Top, {}, false};

  const doc::BlockId old_id = document.content().title_block.top;
  const doc::Block* old_top = old_id.is_zero() ? nullptr : document.block(old_id);
  std::optional<doc::GridRect> resized;
  if (old_top != nullptr) {
    const std::uint64_t needed = geom::grid::rung_cells(lowest_pin_offset(view, old_id));
    // A zero height counts as 16 and a zero width as 8, the new root's own size.
    const std::uint64_t height = old_top->rect.size.h == 0 ? 16 : old_top->rect.size.h;
    const std::uint32_t width = old_top->rect.size.w == 0 ? 8 : old_top->rect.size.w;
    const std::uint64_t wanted = std::max(needed, height);
    // The extent is checked on the 64-bit value, capped at INT64_MAX for the signed call, before
    // the value is narrowed to 32 bits.
    if (!size_in_extent(static_cast<std::int64_t>(std::min<std::uint64_t>(wanted, INT64_MAX)))) return;
    const std::uint32_t settled = settle_height(static_cast<std::uint32_t>(wanted));
    // The rect is written only when the width was zero or settling changed the height. A block
    // already 8 by 16 whose pins need no more gets only its parent update.
    if (old_top->rect.size.w == 0 || settled != old_top->rect.size.h) {
      resized = grid_rect(old_top->rect.top_left.x, old_top->rect.top_left.y, width, settled);
      if (!resized) return;
    }
  }

  // The create comes before the Parent update, so the new parent exists when that update is
  // folded.
  builder.push(doc::op::create(new_root, std::move(root)));
  if (old_top != nullptr) {
    builder.push(doc::op::update(old_id, doc::BlockUpdate::Parent{new_root}));
    if (resized) builder.push(doc::op::update(old_id, doc::BlockUpdate::Rect{*resized}));
  }
  builder.push(doc::op::title_top(new_root));
}

}  // namespace quernel::editor::edit
