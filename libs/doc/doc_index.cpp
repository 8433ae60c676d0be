/*
 * Builds the index that turns each record's owner or parent link into member sets, and brings an
 * existing index to another document value. `of` first makes an entry for the root, every block
 * and every route, then files each record through filing::file, blocks before the other kinds.
 * `view` returns the index unchanged when the stamps match. Otherwise it patches the index from
 * its source document when that source still carries the index's stamp, and rebuilds it from
 * scratch when not.
 */
#include "doc/doc_index.h"

#include <type_traits>
#include <utility>
#include <vector>

#include "doc/index_filing.h"
#include "doc/index_patch.h"

namespace quernel::doc {
DocIndex DocIndex::of(const Document& document) {
  const Content& content = document.content();
  DocIndex index;
  index.stamp = document.stamp();
  index.source = document;

  // The extra slot is for the root's entry, made under ROOT before any block's.
  index.blocks.reserve(content.blocks.size() + 1);
  index.blocks.try_emplace(ROOT);
  // Blocks are gathered on the first pass so that the second, which needs
  // every entry in place, does not walk the records again.
  std::vector<std::pair<BlockId, const Block*>> blocks;
  blocks.reserve(content.blocks.size());
  {
    std::vector<BlockId> ids;
    ids.reserve(content.blocks.size());
    for (const auto& [id, block] : content.blocks) {
      ids.push_back(id);
      blocks.emplace_back(id, block.get());
    }
    // Every block entry exists before anything is filed, so a member whose owner comes later in id
    // order still finds that owner's entry.
    index.blocks.try_emplace_each(ids);
  }
  index.routes.reserve(content.routes.size());
  {
    std::vector<RouteId> ids;
    ids.reserve(content.routes.size());
    for (const auto& [id, route] : content.routes) ids.push_back(id);
    index.routes.try_emplace_each(ids);
  }

  for (const auto& [id, block] : blocks) filing::file<BlockKind>(index, id, *block);
  for_each_kind([&]<EntityKind K>() {
    if constexpr (!std::is_same_v<K, BlockKind>)
      for (const auto& [id, record] : content.records<K>()) filing::file<K>(index, id, *record);
  });
  return index;
}

DocView DocIndex::view(const Document& document) {
  if (stamp == document.stamp()) return DocView{document, *this};
  if (source && source->stamp() == stamp) {
    // The patch works on *this, and so on `source`; `before` is a copy, so the old document stays
    // whole while the index changes.
    const Document before = *source;
    patch_index_between(*this, before, document);
  } else {
    *this = of(document);
  }
  return DocView{document, *this};
}

const BlockIndex* DocIndex::scope(BlockId block) const { return blocks.find(block); }
const RouteIndex* DocIndex::route(RouteId route) const { return routes.find(route); }
const PinIndex* DocIndex::pin(PinId pin) const { return pins.find(pin); }

}  // namespace quernel::doc
