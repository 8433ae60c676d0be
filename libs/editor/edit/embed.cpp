#include "editor/edit/embed.h"

#include <cstdint>
#include <iterator>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "doc/doc_index.h"
#include "doc/grid_bridge.h"
#include "doc/document.h"
#include "doc/op_codes.h"
#include "editor/edit/clipboard.h"
#include "editor/edit/clipboard_paste.h"
#include "editor/edit/create.h"
#include "editor/edit/delete.h"
#include "editor/edit/extent.h"
#include "geom/grid.h"
#include "paint/unicode.h"

namespace quernel::editor::edit {

doc::BlockId embed(const doc::DocView& view, Scope scope, const doc::Document& document, std::string_view name,
                   geom::Pos2 at, doc::Allocator& allocator, doc::CommitBuilder& builder) {
  // Minted on a copy: a refusal leaves the caller's counters as they were.
  doc::Allocator ids = allocator;
  if (!ids.has_room<doc::BlockKind>(1)) return doc::BlockId{};
  const doc::BlockId id{++ids.blocks};

  const doc::GridPoint cell = doc::grid_point_of(at);
  const geom::Pos2 top_left{geom::grid::cells_to_px(cell.x), geom::grid::cells_to_px(cell.y)};
  const geom::Rect box{top_left, {top_left.x + 120.0f, top_left.y + 240.0f}};
  doc::Block block = block_value(view.doc, scope, box);
  // A host may name the document with bytes that are not UTF-8; a title is
  // text, as every reader and writer of it requires.
  const std::string title =
      paint::utf8_lossy(std::span(reinterpret_cast<const std::uint8_t*>(name.data()), name.size()));
  block.title = doc::Label{title, doc::LabelSide::Bottom, {}, false};
  if (!in_extent(block.rect)) return doc::BlockId{};

  const doc::DocIndex index = doc::DocIndex::of(document);
  const std::vector<Target> targets = root_targets(index);
  const Clipboard clipboard = Clipboard::V2{Snapshot::of(document, Closure::of({document, index}, targets)),
                                            Origin::Copy{}};

  doc::CommitBuilder staged;
  staged.push(doc::op::create(id, block));
  // The block is not in the document yet: its boundary holds the record.
  const Scope inside = Scope::of_block(id);
  if (!try_insert(view.doc, inside, doc::GridVec{}, clipboard, &ids, Boundary(inside, std::move(block)), staged))
    return doc::BlockId{};

  builder.ops.insert(builder.ops.end(), std::make_move_iterator(staged.ops.begin()),
                     std::make_move_iterator(staged.ops.end()));
  allocator = ids;
  return id;
}

}  // namespace quernel::editor::edit
