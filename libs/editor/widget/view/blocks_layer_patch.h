#pragma once
// A blocks layer carried from one document to a later one, and the layer a
// thread made last: after an edit that changed a few records, only the
// blocks whose shape can have changed are made again, not a whole scope.
//
// A block's shape reads its record, the records of its pins, which pins it
// owns and whether it holds a child block. A change to any of these is a
// change to a block record (the block's, or a child's whose parent it was or
// is) or to a pin record (one it owned or owns): the documents' record maps
// tell them apart without a walk over what they share.

#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "doc/doc_index.h"
#include "doc/document.h"
#include "editor/edit/standing_blocks.h"
#include "editor/shape/block.h"
#include "editor/widget/view/scope_view.h"

namespace quernel::editor::widget {

// The blocks layer of the scope with members `members` in `view`, made from
// `layer`, the same scope's layer in `before`, with its blocks where they
// stand in `standing_out`, made from `standing` (the layer's, in its
// order); none when so much changed that a walk of the scope costs less.
std::optional<Layer<shape::BlockShape>> patch_blocks_layer(const doc::Document& before,
                                                           const Layer<shape::BlockShape>& layer,
                                                           std::span<const edit::StandingBlock> standing,
                                                           const doc::DocView& view, const doc::BlockIndex& members,
                                                           std::vector<edit::StandingBlock>& standing_out);

// The last blocks layer made on this thread, with its document and scope,
// and its blocks where they stand, in its order; null once the thread has
// destroyed it at its exit.
struct KeptBlocksLayer {
  std::optional<doc::Document> document;
  doc::BlockId scope{};
  std::shared_ptr<const Layer<shape::BlockShape>> layer;
  std::vector<edit::StandingBlock> standing;
  // The same blocks where they stand in a later document no layer was made
  // for (a commit's, before the host draws it), once asked: see
  // carry_standing.
  std::optional<doc::Document> carried_to;
  std::vector<edit::StandingBlock> carried;
};
KeptBlocksLayer* kept_blocks_layer();
// Works out `carried` for `later` from `standing` and the block records
// that differ between the layer's document and `later`: a move asks where
// the scope's blocks stand, and a walk of their records costs a hundred
// nanoseconds a block on a large sheet. False, nothing carried, where so
// many differ that the walk costs less.
bool carry_standing(KeptBlocksLayer& kept, const doc::Document& later);
// Lets go of the kept layer and the document it holds.
void drop_kept_blocks_layer();

}  // namespace quernel::editor::widget
