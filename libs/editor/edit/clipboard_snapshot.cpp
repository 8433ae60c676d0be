/*
 * Builds a Snapshot from a document and a Closure, and renders a snapshot as debug text. For each
 * of the seven kinds it copies the records that the closure lists and the document still holds. It
 * then gathers the payloads that those copied blocks and images name. The kind-generic walks pair
 * closure_ids with Snapshot::entries, both keyed by the same kind, so one loop body serves every
 * list.
 */
#include "editor/edit/clipboard_snapshot.h"

#include <algorithm>

#include <fmt/format.h>

#include "base/debug_struct.h"
#include "doc/document.h"
#include "editor/edit/delete.h"

namespace quernel::editor::edit {
namespace {

// Picks the closure's id list for a kind; any kind not matched by an earlier test falls through to
// the image list.
template <doc::EntityKind K>
const std::vector<doc::Id<K>>& closure_ids(const Closure& closure) {
  if constexpr (std::is_same_v<K, doc::BlockKind>) return closure.blocks;
  else if constexpr (std::is_same_v<K, doc::PinKind>) return closure.pins;
  else if constexpr (std::is_same_v<K, doc::RouteKind>) return closure.routes;
  else if constexpr (std::is_same_v<K, doc::RouteLabelKind>) return closure.route_labels;
  else if constexpr (std::is_same_v<K, doc::TextKind>) return closure.texts;
  else if constexpr (std::is_same_v<K, doc::AreaKind>) return closure.areas;
  else return closure.images;
}

}  // namespace

Snapshot Snapshot::of(const doc::Document& document, const Closure& closure) {
  Snapshot snapshot;
  doc::for_each_kind([&]<doc::EntityKind K>() {
    const auto& ids = closure_ids<K>(closure);
    auto& entries = snapshot.entries<K>();
    // Reserves room for every listed id even though ids the document lacks are skipped below, so
    // capacity can exceed the final size.
    entries.reserve(ids.size());
    for (const doc::Id<K> id : ids)
      if (const auto* record = document.get(id)) entries.emplace_back(id, *record);
  });

  // Every icon hash counts, the all-zero one of a block without an icon
  // too: a document may file a payload under any hash.
  std::vector<doc::AssetHash> hashes;
  hashes.reserve(snapshot.blocks.size() + snapshot.images.size());
  for (const auto& [id, block] : snapshot.blocks) hashes.push_back(block.icon.asset);
  for (const auto& [id, image] : snapshot.images) hashes.push_back(image.asset);
  // Sorting and then erasing unique's tail leaves each hash once, in ascending order. For example,
  // h2 and h1 from two blocks plus h2 from an image become h1, h2, so a payload shared by several
  // records is copied once.
  std::ranges::sort(hashes);
  const auto repeats = std::ranges::unique(hashes);
  hashes.erase(repeats.begin(), repeats.end());
  for (const doc::AssetHash& hash : hashes)
    if (const doc::Asset* asset = document.asset(hash)) snapshot.assets.push_back(*asset);
  return snapshot;
}

bool Snapshot::is_empty() const {
  return blocks.empty() && pins.empty() && routes.empty() && texts.empty() && areas.empty() && images.empty();
}

std::string debug_text(const Snapshot& snapshot) {
  base::DebugStruct out("Snapshot");
  // Steps through kSnapshotLists in step with for_each_kind; after the seven kinds it stands at 7,
  // the name of the payload list.
  size_t list = 0;
  doc::for_each_kind([&]<doc::EntityKind K>() {
    out.field(kSnapshotLists[list++], base::debug_list(snapshot.entries<K>(), [](const auto& entry) {
                return fmt::format("({}, {})", doc::debug_text(entry.first), doc::debug_text(entry.second));
              }));
  });
  out.field(kSnapshotLists[list],
            base::debug_list(snapshot.assets, [](const doc::Asset& asset) { return doc::debug_text(asset); }));
  return out.finish();
}

}  // namespace quernel::editor::edit
