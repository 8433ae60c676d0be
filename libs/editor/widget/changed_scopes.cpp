/*
 * Compares two documents record by record and reports which wires, pins and blocks changed and
 * which scopes must be drawn again because of them. One diff per entity kind walks the two record
 * maps and calls back once per key added, removed or changed. Each callback appends the id to its
 * own list in `DocChanges` and marks the scopes the record touches, reading the record from
 * whichever document holds it. Scopes are marked freely as they come, then sorted and deduplicated
 * once at the end.
 */
#include "editor/widget/changed_scopes.h"

#include <algorithm>
#include <memory>

#include "doc/content.h"

namespace quernel::editor::widget {
namespace {

template <class T>
bool same_record(const std::shared_ptr<const T>& a, const std::shared_ptr<const T>& b) {
  // Equal pointers skip the field comparison, so a record both documents share costs one pointer
  // test.
  return a == b || *a == *b;
}

// Calls changed(key, before, after) in ascending key order for every key
// present in one map only (the other pointer null) or whose records
// differ. Subtrees the two maps share are skipped unseen; records they
// share compare by pointer alone.
template <doc::EntityKind K, class Changed>
void diff(const doc::RecordMap<K>& before, const doc::RecordMap<K>& after, Changed&& changed) {
  before.diff(after, same_record<doc::record_t<K>>, changed);
}

}  // namespace

DocChanges changed_scopes(const doc::Document& before, const doc::Document& after) {
  DocChanges out;
  const auto mark = [&](doc::BlockId scope) { out.scopes.push_back(scope); };
  const auto parent_of = [&](const doc::Document& in, doc::BlockId block) {
    // The root has no parent to mark, and a block missing from `in` marks nothing.
    if (block == doc::ROOT) return;
    if (const doc::Block* record = in.block(block)) mark(record->parent);
  };

  using RoutePtr = std::shared_ptr<const doc::Route>;
  diff<doc::RouteKind>(before.content().routes, after.content().routes,
                       [&](doc::RouteId id, const RoutePtr* was, const RoutePtr* now) {
                                 if (was != nullptr) mark((*was)->owner);
                                 if (now != nullptr) mark((*now)->owner);
                                 // `gone` lists only removed wires; `routes` lists every changed
                                 // wire, added and removed ones included.
                                 if (now == nullptr) out.gone.push_back(id);
                                 out.routes.push_back(id);
                               });
  using PinPtr = std::shared_ptr<const doc::Pin>;
  diff<doc::PinKind>(before.content().pins, after.content().pins,
                     [&](doc::PinId id, const PinPtr* was, const PinPtr* now) {
                               out.pins.push_back(id);
                               if (was != nullptr) {
                                 mark((*was)->owner);
                                 // The owner's scope and the scope holding the owner are both
                                 // marked, each looked up in the document that held that version
                                 // of the pin, since the owner may exist in only one of them.
                                 parent_of(before, (*was)->owner);
                               }
                               if (now != nullptr) {
                                 mark((*now)->owner);
                                 parent_of(after, (*now)->owner);
                               }
                             });
  using BlockPtr = std::shared_ptr<const doc::Block>;
  diff<doc::BlockKind>(before.content().blocks, after.content().blocks,
                       [&](doc::BlockId id, const BlockPtr* was, const BlockPtr* now) {
                                 if (was != nullptr) mark((*was)->parent);
                                 if (now != nullptr) mark((*now)->parent);
                                 // An added or removed block also marks its own interior as a
                                 // changed scope.
                                 if (was == nullptr || now == nullptr) mark(id);
                                 out.blocks.push_back(id);
                               });
  // Many records can mark the same scope, so sorting and then `unique` leaves each scope once, in
  // ascending order.
  std::sort(out.scopes.begin(), out.scopes.end());
  out.scopes.erase(std::unique(out.scopes.begin(), out.scopes.end()), out.scopes.end());
  return out;
}

}  // namespace quernel::editor::widget
