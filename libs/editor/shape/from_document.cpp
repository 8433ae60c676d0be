/*
 * Builds shapes that borrow records from a document through its read view. Each builder returns
 * nothing when the document lacks the id. A block's shape takes its pins from the index's scope,
 * keeps only those the document still holds, and notes whether any listed child block exists.
 * Artwork takes its rectangle in world coordinates and whatever asset the document files under the
 * hash, which may be none.
 */
#include "editor/shape/from_document.h"

#include <algorithm>

namespace quernel::editor::shape {

std::optional<BlockShape> block_shape(const doc::DocView& view, doc::BlockId id) {
  const doc::Block* block = view.doc.block(id);
  if (block == nullptr) return std::nullopt;
  return block_shape(view, id, *block);
}

BlockShape block_shape(const doc::DocView& view, doc::BlockId id, const doc::Block& record) {
  BlockShape shape;
  shape.block = &record;
  // A block the index has no scope for gets no pins, and its child-block flag keeps the shape's
  // default.
  if (const doc::BlockIndex* scope = view.index.scope(id)) {
    // Reserves room for every listed pin; pins the document no longer holds are skipped, so the
    // list can end up shorter, in the index's order.
    shape.pins.reserve(scope->pins.size());
    for (const doc::PinId pin : scope->pins)
      if (const doc::Pin* pin_record = view.doc.pin(pin)) shape.pins.push_back({pin, pin_record});
    shape.has_child_block = holds_child_block(view, *scope);
  }
  return shape;
}

bool holds_child_block(const doc::DocView& view, const doc::BlockIndex& scope) {
  // Children the index lists but the document no longer holds do not count, and an empty child
  // list gives false.
  return std::any_of(scope.children.begin(), scope.children.end(),
                     [&](doc::BlockId child) { return view.doc.block(child) != nullptr; });
}

std::optional<PortShape> port_shape(const doc::DocView& view, doc::PinId id) {
  const doc::Pin* pin = view.doc.pin(id);
  if (pin == nullptr) return std::nullopt;
  return PortShape{pin, id};
}

std::optional<TextShape> text_shape(const doc::DocView& view, doc::TextId id,
                                    const presentation::TextExtents& extents) {
  const doc::Text* text = view.doc.text(id);
  if (text == nullptr) return std::nullopt;
  // The extent is present only when the cache holds one that is still valid for this id and its
  // current text.
  return TextShape{text, extents.valid_for(id, *text)};
}

std::optional<AreaShape> area_shape(const doc::DocView& view, doc::AreaId id) {
  const doc::Area* area = view.doc.area(id);
  if (area == nullptr) return std::nullopt;
  return AreaShape{area};
}

std::optional<Artwork> image_artwork(const doc::DocView& view, doc::ImageId id) {
  const doc::Image* image = view.doc.image(id);
  if (image == nullptr) return std::nullopt;
  // The asset lookup may find nothing; the artwork then keeps a null asset, and `draw_at` draws
  // nothing for it.
  return Artwork{world_rect(image->rect), view.doc.asset(image->asset)};
}

std::optional<Artwork> icon_artwork(const doc::DocView& view, doc::BlockId id) {
  const doc::Block* block = view.doc.block(id);
  if (block == nullptr) return std::nullopt;
  return icon_artwork(view, *block);
}

std::optional<Artwork> icon_artwork(const doc::DocView& view, const doc::Block& block) {
  // A block with no icon gives no artwork, whatever its icon rectangle holds.
  if (block.icon.is_none()) return std::nullopt;
  return Artwork{world_rect(block.icon.rect), view.doc.asset(block.icon.asset)};
}

}  // namespace quernel::editor::shape
