/*
 * Keeps, per thread, the last blocks layer made, with its document, scope and standing blocks, and
 * carries layers and standing lists to later documents by diffing the documents' record maps
 * instead of walking a scope. carry_standing merges the kept standing list with the changed block
 * records to say where the scope's blocks stand in a later document. patch_blocks_layer remakes
 * only the shapes of blocks touched by changed block or pin records and copies every other entry
 * from the old layer. Both give up, with false or none, once the changes pass an eighth of the
 * entries plus eight.
 */
#include "editor/widget/view/blocks_layer_patch.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "base/thread_kept.h"
#include "doc/index_filing.h"
#include "editor/shape/from_document.h"

namespace quernel::editor::widget {

// Callers must check for null, as drop_kept_blocks_layer does.
KeptBlocksLayer* kept_blocks_layer() { return base::thread_kept<KeptBlocksLayer>(); }

void drop_kept_blocks_layer() {
  // Assigning a default value resets every field, releasing both documents and this thread's share
  // of the layer.
  if (KeptBlocksLayer* kept = kept_blocks_layer()) *kept = {};
}

bool carry_standing(KeptBlocksLayer& kept, const doc::Document& later) {
  // Cleared first so that any false return below leaves nothing carried from an earlier call.
  kept.carried_to.reset();
  kept.carried.clear();
  // A standing list that is not one entry per layer entry cannot be merged by position, so nothing
  // is carried.
  if (!kept.document || !kept.layer || kept.standing.size() != kept.layer->size()) return false;
  // Each block whose record differs, with its record in `later` where the
  // index files it among the scope's children, else none.
  std::vector<std::pair<doc::BlockId, const doc::Block*>> changed;
  // For example, 800 standing blocks allow 108 differing records before giving up.
  const std::size_t most = kept.standing.size() / 8 + 8;
  bool too_many = false;
  // Records are compared by pointer, so records the two documents share count as unchanged without
  // a deep compare.
  const auto same = [](const auto& a, const auto& b) { return a.get() == b.get(); };
  kept.document->content().blocks.diff_while(later.content().blocks, same, [&](doc::BlockId id, const auto*, const auto* now) {
    // The check runs before pushing, so `changed` never grows past `most`, and exactly `most`
    // differing records still succeed.
    too_many = changed.size() == most;
    if (too_many) return false;
    // A removed block keeps its id with no record, so the merge drops it from the carried list.
    const doc::Block* record = now != nullptr && *now ? now->get() : nullptr;
    // A block that now belongs to another scope, or that the index does not file, is dropped like
    // a removed one.
    const bool child = record != nullptr && doc::filing::owner_of<doc::BlockKind>(*record) == kept.scope &&
                       doc::filing::files(id, *record);
    changed.emplace_back(id, child ? record : nullptr);
    return true;
  });
  if (too_many) return false;
  // Both lists ascend by id (the diff walks the keys in order): merged, a
  // changed block standing where its record in `later` puts it, or nowhere.
  kept.carried.reserve(kept.standing.size() + changed.size());
  auto next = changed.begin();
  // Emits the changed blocks below `bound`, or all that remain when there is no bound, skipping
  // those without a record.
  const auto add_changed_before = [&](std::optional<doc::BlockId> bound) {
    for (; next != changed.end() && (!bound || next->first < *bound); ++next)
      if (next->second != nullptr) kept.carried.push_back({next->first, next->second->rect});
  };
  for (const edit::StandingBlock& block : kept.standing) {
    add_changed_before(block.id);
    // `next` stays on the matching entry, so the next call emits its new rect in order: standing
    // 2, 5, 9 with 5 moved and 7 added give 2, 5, 7, 9.
    if (next != changed.end() && next->first == block.id) continue;  // added as it stands in `later`, or not
    kept.carried.push_back(block);
  }
  // Changed ids past the last standing block are new blocks and go on the end.
  add_changed_before(std::nullopt);
  // Marks `carried` as valid for `later` only.
  kept.carried_to = later;
  return true;
}

std::optional<Layer<shape::BlockShape>> patch_blocks_layer(const doc::Document& before,
                                                           const Layer<shape::BlockShape>& layer,
                                                           std::span<const edit::StandingBlock> standing,
                                                           const doc::DocView& view, const doc::BlockIndex& members,
                                                           std::vector<edit::StandingBlock>& standing_out) {
  // The blocks whose shape may have changed.
  std::vector<doc::BlockId> touched;
  const auto same = [](const auto& a, const auto& b) { return a.get() == b.get(); };
  // A parent's shape reads whether it holds a child block, so a changed block also touches its old
  // and new parents.
  before.content().blocks.diff(view.doc.content().blocks, same, [&](doc::BlockId id, const auto* was, const auto* now) {
    touched.push_back(id);
    if (was != nullptr && *was) touched.push_back((*was)->parent);
    if (now != nullptr && *now) touched.push_back((*now)->parent);
  });
  before.content().pins.diff(view.doc.content().pins, same, [&](doc::PinId, const auto* was, const auto* now) {
    if (was != nullptr && *was) touched.push_back((*was)->owner);
    if (now != nullptr && *now) touched.push_back((*now)->owner);
  });
  // binary_search below needs `touched` sorted; unique keeps the size check honest.
  std::sort(touched.begin(), touched.end());
  touched.erase(std::unique(touched.begin(), touched.end()), touched.end());
  // For example, a scope of 400 children allows 58 touched blocks.
  if (touched.size() > members.children.size() / 8 + 8) return std::nullopt;

  Layer<shape::BlockShape> out;
  out.reserve(members.children.size());
  standing_out.clear();
  standing_out.reserve(members.children.size());
  // The old standing list is used only when it pairs one to one with the layer; otherwise rects
  // are read back from the shapes.
  const bool stood = standing.size() == layer.size();
  std::size_t k = 0;  // into the old layer, ascending as the members are
  for (const doc::BlockId id : members.children) {
    const shape::ShapeId shape_id = shape::ShapeId::rect(id);
    while (k < layer.size() && layer[k].first < shape_id) ++k;
    // An untouched member already in the old layer keeps its shape and its standing entry at the
    // same index `k`.
    if (!std::binary_search(touched.begin(), touched.end(), id) && k < layer.size() && layer[k].first == shape_id) {
      out.push_back(layer[k]);
      standing_out.push_back(stood ? standing[k] : edit::StandingBlock{id, layer[k].second.block->rect});
      continue;
    }
    // A touched or new member gets a fresh shape; a member without a record in `view` is left out
    // of both outputs, keeping them parallel.
    if (const doc::Block* record = view.doc.block(id)) {
      out.emplace_back(shape_id, shape::block_shape(view, id, *record));
      standing_out.push_back({id, record->rect});
    }
  }
  return out;
}

}  // namespace quernel::editor::widget
