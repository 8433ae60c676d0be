/*
 * Edits block icons through commit op-codes. The icon box is a centred square derived from the
 * block's grid rectangle in free pixels. Setting an icon checks the block, payload and range
 * before filing the payload and pushing the update; deleting pushes the all-zero icon.
 */
#include "editor/edit/assets_icon.h"

#include <cmath>

#include "doc/document.h"
#include "doc/op_codes.h"
#include "editor/edit/assets_payload.h"
#include "editor/edit/free_pixels.h"
#include "editor/shape/world_rect.h"

namespace quernel::editor::edit {

doc::ScreenRect icon_box(const doc::GridRect& rect) {
  const geom::Rect block = shape::world_rect(rect);
  // The side is 0.6 of the shorter side: for a 150 by 90 px block that is 0.6 * 90 = 54 px, so
  // half is 27.
  const float side = 0.6f * std::fmin(block.right() - block.left(), block.bottom() - block.top());
  const float half = side * 0.5f;
  const float cx = (block.right() + block.left()) * 0.5f;
  const float cy = (block.bottom() + block.top()) * 0.5f;
  using doc::FracVal;
  // Edges go through float pixels before conversion; in the 150 by 90 px case the top edge comes
  // out at 17.999998 rather than 18.
  return doc::ScreenRect{{FracVal::from_pixels(cx - half), FracVal::from_pixels(cy - half)},
                         {FracVal::from_pixels((cx + half) - (cx - half)),
                          FracVal::from_pixels((cy + half) - (cy - half))}};
}

void set_icon(const doc::Document& document, doc::BlockId block, const doc::Asset& asset,
              doc::CommitBuilder& builder) {
  const doc::Block* record = document.block(block);
  if (record == nullptr || !filable(asset)) return;
  const doc::ScreenRect box = icon_box(record->rect);
  // Far out on the grid the box passes the range a document holds.
  if (!in_screen_range(box)) return;
  const doc::AssetHash hash = asset.hash();
  const doc::Icon icon{hash, box};
  // An identical icon skips everything, so repeating the same set on the same box pushes no
  // payload either.
  if (record->icon == icon) return;
  file_payload(document, hash, asset, builder);
  builder.push(doc::op::update(block, doc::BlockUpdate::Icon{icon}));
}

void delete_icon(const doc::Document& document, doc::BlockId block, doc::CommitBuilder& builder) {
  const doc::Block* record = document.block(block);
  if (record == nullptr || record->icon == doc::Icon{}) return;
  builder.push(doc::op::update(block, doc::BlockUpdate::Icon{doc::Icon{}}));
}

}  // namespace quernel::editor::edit
