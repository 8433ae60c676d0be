#pragma once
// Where the index files a member of each kind: under the entry of the owner
// it names (the parent, for a block), in the set of that entry for its kind,
// routes also under the pins they end on. Building an index and patching
// one over a fold both file and unfile through these, so the two agree.

#include <type_traits>

#include "doc/doc_index.h"

namespace quernel::doc::filing {

// The owner a member names: a block id, or a route id for a route label.
template <EntityKind K>
auto owner_of(const record_t<K>& record) {
  if constexpr (std::is_same_v<K, BlockKind>) {
    return record.parent;
  } else {
    return record.owner;
  }
}

// A block naming itself as parent (block 0 at the root among them) is
// filed nowhere and is not counted as unfiled either.
template <EntityKind K>
bool files(Id<K> id, const record_t<K>& record) {
  if constexpr (std::is_same_v<K, BlockKind>) {
    return record.parent != id;
  } else {
    return true;
  }
}

// The entries that hold members of the kind.
template <EntityKind K>
auto& entries(DocIndex& index) {
  if constexpr (std::is_same_v<K, RouteLabelKind>) {
    return index.routes;
  } else {
    return index.blocks;
  }
}

// The set of an owner's entry that holds members of the kind.
template <EntityKind K, class Entry>
IdSet<K>& set_of(Entry& entry) {
  if constexpr (std::is_same_v<K, BlockKind>) {
    return entry.children;
  } else if constexpr (std::is_same_v<K, PinKind>) {
    return entry.pins;
  } else if constexpr (std::is_same_v<K, RouteKind>) {
    return entry.routes;
  } else if constexpr (std::is_same_v<K, RouteLabelKind>) {
    return entry.labels;
  } else if constexpr (std::is_same_v<K, TextKind>) {
    return entry.texts;
  } else if constexpr (std::is_same_v<K, AreaKind>) {
    return entry.areas;
  } else {
    return entry.images;
  }
}

// Whether two records of one entity are filed alike.
template <EntityKind K>
bool filed_alike(Id<K> id, const record_t<K>& a, const record_t<K>& b) {
  if (owner_of<K>(a) != owner_of<K>(b) || files(id, a) != files(id, b)) return false;
  if constexpr (std::is_same_v<K, RouteKind>) {
    return a.from == b.from && a.to == b.to;
  } else {
    return true;
  }
}

// Files the member, or counts it unfiled when its owner has no entry.
template <EntityKind K>
void file(DocIndex& index, Id<K> id, const record_t<K>& record) {
  if constexpr (std::is_same_v<K, RouteKind>) {
    index.pins[record.from].routes.insert(id);
    index.pins[record.to].routes.insert(id);
  }
  if (!files(id, record)) return;
  auto& map = entries<K>(index);
  auto* entry = map.find_mut(owner_of<K>(record));
  if (entry == nullptr) {
    ++index.unfiled;
  } else {
    set_of<K>(*entry).insert(id);
  }
}

// Undoes `file` for the record as it was filed.
template <EntityKind K>
void unfile(DocIndex& index, Id<K> id, const record_t<K>& record) {
  if constexpr (std::is_same_v<K, RouteKind>) {
    for (const PinId pin : {record.from, record.to}) {
      PinIndex* at = index.pins.find_mut(pin);
      if (at == nullptr) continue;
      at->routes.erase(id);
      if (at->routes.empty()) index.pins.erase(pin);
    }
  }
  if (!files(id, record)) return;
  auto& map = entries<K>(index);
  auto* entry = map.find_mut(owner_of<K>(record));
  if (entry == nullptr) {
    --index.unfiled;
  } else {
    set_of<K>(*entry).erase(id);
  }
}

}  // namespace quernel::doc::filing
