#pragma once
// Visiting the records of a set of ids, fast whether the set is a few ids of
// a large document or most of it.

#include <cstddef>
#include <span>
#include <utility>

#include "doc/content.h"
#include "doc/id_set.h"

namespace quernel::editor::edit {

// Calls f(id, record) for each id, given ascending and each once, that the
// map holds, in that order. Ids that cover a good part of the map are merged
// with the map's own order in one walk; a few are looked up id by id.
template <doc::EntityKind K, class F>
void for_each_held(const doc::RecordMap<K>& map, std::span<const doc::Id<K>> ids, F&& f) {
  if (ids.empty()) return;
  // A lookup descends about log2(n) nodes; a walk steps over every entry.
  std::size_t depth = 1;
  for (std::size_t n = map.size(); n > 1; n >>= 1) ++depth;
  if (ids.size() * depth < map.size()) {
    for (const doc::Id<K> id : ids)
      if (const auto* record = map.get(id); record != nullptr && *record) f(id, **record);
    return;
  }
  auto wanted = ids.begin();
  for (auto entry = map.begin(); entry != map.end() && wanted != ids.end(); ++entry) {
    while (wanted != ids.end() && *wanted < entry->first) ++wanted;
    if (wanted != ids.end() && *wanted == entry->first) {
      if (entry->second) f(entry->first, *entry->second);
      ++wanted;
    }
  }
}

// The same over the ids of a set.
template <doc::EntityKind K, class F>
void for_each_held(const doc::RecordMap<K>& map, const doc::IdSet<K>& ids, F&& f) {
  for_each_held(map, std::span<const doc::Id<K>>(ids.begin(), ids.end()), std::forward<F>(f));
}

}  // namespace quernel::editor::edit
