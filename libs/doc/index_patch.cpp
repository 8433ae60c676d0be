#include "doc/index_patch.h"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <tuple>
#include <type_traits>
#include <variant>
#include <vector>

#include "doc/index_filing.h"

namespace quernel::doc {
namespace {

// One entity the op-codes name whose filing changed: its record before and
// after the fold, null where it is absent.
template <EntityKind K>
struct Refiled {
  Id<K> id;
  const record_t<K>* before;
  const record_t<K>* after;
};
template <EntityKind K>
using Ids = std::vector<Id<K>>;
template <EntityKind K>
using RefiledList = std::vector<Refiled<K>>;

template <EntityKind K>
const record_t<K>* record_in(const Document& document, Id<K> id) {
  const auto* shared = document.content().records<K>().get(id);
  return shared == nullptr ? nullptr : shared->get();
}

// Whether the id is among the refiled, which are sorted by id.
template <EntityKind K>
bool refiled(const RefiledList<K>& list, Id<K> id) {
  return std::ranges::binary_search(list, id, {}, &Refiled<K>::id);
}

// Files the members of `after` that an owner the fold created claims: those
// it names that no op-code refiled (those are filed on their own), each of
// which was counted unfiled.
template <EntityKind K, class Owner>
void claim(DocIndex& index, const Document& after, const std::vector<Owner>& created, const RefiledList<K>& list) {
  auto& map = filing::entries<K>(index);
  for (const auto& [id, record] : after.content().records<K>()) {
    if (!filing::files(id, *record)) continue;
    const Owner owner = filing::owner_of<K>(*record);
    if (!std::binary_search(created.begin(), created.end(), owner) || refiled(list, id)) continue;
    filing::set_of<K>(*map.find_mut(owner)).insert(id);
    --index.unfiled;
  }
}

// How many entities may be refiled before a rebuild of the index of
// `after` costs less: each may move a long run of ids within a set, and
// past a share of the document the rebuild wins.
std::size_t most_refiled(const Document& after) {
  std::size_t records = 0;
  for_each_kind([&]<EntityKind K>() { records += after.content().records<K>().size(); });
  return std::max<std::size_t>(64, records / 16);
}

// Refiles the listed entities (each kind's list sorted by id) to make
// the index, built for the document they were taken from, that of
// `after`; past a share of the document it is built again instead.
void refile(DocIndex& index, const Document& after, const PerKind<RefiledList>& lists) {
  std::size_t changes = 0;
  for_each_kind([&]<EntityKind K>() { changes += std::get<RefiledList<K>>(lists).size(); });
  if (changes > most_refiled(after)) {
    index = DocIndex::of(after);
    return;
  }

  // Out of the entries they were filed in first, while those stand as before.
  for_each_kind([&]<EntityKind K>() {
    for (const Refiled<K>& r : std::get<RefiledList<K>>(lists))
      if (r.before != nullptr) filing::unfile<K>(index, r.id, *r.before);
  });

  // The entries of blocks and routes that come or go. What a gone entry
  // still holds was named by no op-code: it is left naming an absent owner.
  std::vector<BlockId> created_blocks;
  std::vector<RouteId> created_routes;
  const auto open_or_close = [&]<EntityKind K>(auto& map, std::vector<Id<K>>& created) {
    for (const Refiled<K>& r : std::get<RefiledList<K>>(lists)) {
      if ((r.before == nullptr) == (r.after == nullptr)) continue;
      // Block 0 shares the root's entry, which always stays.
      if constexpr (std::is_same_v<K, BlockKind>) {
        if (r.id == ROOT) continue;
      }
      if (r.after != nullptr) {
        map.try_emplace(r.id);
        created.push_back(r.id);
        continue;
      }
      const auto* gone = map.find(r.id);
      if (gone == nullptr) continue;
      if constexpr (std::is_same_v<K, BlockKind>) {
        const BlockIndex& e = *gone;
        index.unfiled += e.pins.size() + e.routes.size() + e.texts.size() + e.areas.size() + e.images.size() +
                         e.children.size();
      } else {
        index.unfiled += gone->labels.size();
      }
      map.erase(r.id);
    }
  };
  open_or_close.operator()<BlockKind>(index.blocks, created_blocks);
  open_or_close.operator()<RouteKind>(index.routes, created_routes);

  // A created owner claims the members that named it while it was absent:
  // only a document with unfiled members has any.
  if (index.unfiled > 0 && !(created_blocks.empty() && created_routes.empty())) {
    std::sort(created_blocks.begin(), created_blocks.end());
    std::sort(created_routes.begin(), created_routes.end());
    for_each_kind([&]<EntityKind K>() {
      const RefiledList<K>& list = std::get<RefiledList<K>>(lists);
      if constexpr (std::is_same_v<K, RouteLabelKind>) {
        if (!created_routes.empty()) claim<K>(index, after, created_routes, list);
      } else if (!created_blocks.empty()) {
        claim<K>(index, after, created_blocks, list);
      }
    });
  }

  // Into the entries they name now.
  for_each_kind([&]<EntityKind K>() {
    for (const Refiled<K>& r : std::get<RefiledList<K>>(lists))
      if (r.after != nullptr) filing::file<K>(index, r.id, *r.after);
  });
  index.stamp = after.stamp();
  index.source = after;
}

}  // namespace

void patch_index(DocIndex& index, const Document& before, const Document& after, std::span<const OpCodes> ops) {
  if (index.stamp != before.stamp()) {
    index = DocIndex::of(after);
    return;
  }
  PerKind<Ids> named;
  for (const OpCodes& op : ops) {
    std::visit(
        [&]<class Op>(const Op& entity) {
          if constexpr (requires { typename Op::Kind; }) std::get<Ids<typename Op::Kind>>(named).push_back(entity.id);
        },
        op.op);
  }

  // The entities whose filing changes: created, deleted, given another
  // owner or other ends. Updates of anything else (moves, trims) drop out.
  PerKind<RefiledList> lists;
  for_each_kind([&]<EntityKind K>() {
    Ids<K>& ids = std::get<Ids<K>>(named);
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    RefiledList<K>& list = std::get<RefiledList<K>>(lists);
    for (const Id<K> id : ids) {
      const record_t<K>* was = record_in(before, id);
      const record_t<K>* is = record_in(after, id);
      if (was == nullptr && is == nullptr) continue;
      if (was != nullptr && is != nullptr && filing::filed_alike(id, *was, *is)) continue;
      list.push_back({id, was, is});
    }
  });
  refile(index, after, lists);
}

void patch_index_between(DocIndex& index, const Document& before, const Document& after) {
  if (index.stamp != before.stamp()) {
    index = DocIndex::of(after);
    return;
  }
  // The comparison stops once so much is to be refiled that a rebuild
  // costs less (documents far apart, another file opened into the session).
  const std::size_t most = most_refiled(after);
  PerKind<RefiledList> lists;
  std::size_t changes = 0;
  for_each_kind([&]<EntityKind K>() {
    if (changes > most) return;
    RefiledList<K>& list = std::get<RefiledList<K>>(lists);
    using Shared = std::shared_ptr<const record_t<K>>;
    before.content().records<K>().diff_while(
        after.content().records<K>(), [](const Shared& a, const Shared& b) { return a == b; },
        [&](Id<K> id, const Shared* was, const Shared* is) {
          if (was != nullptr && is != nullptr && filing::filed_alike(id, **was, **is)) return true;
          list.push_back({id, was == nullptr ? nullptr : was->get(), is == nullptr ? nullptr : is->get()});
          return ++changes <= most;
        });
  });
  if (changes > most) {
    index = DocIndex::of(after);
    return;
  }
  refile(index, after, lists);
}

}  // namespace quernel::doc
