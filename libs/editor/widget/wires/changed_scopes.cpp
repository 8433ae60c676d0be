/*
 * Builds a DocChanges by diffing the route, pin and block maps of two documents. Each diff
 * callback gets the record's pointer on each side, null where that side lacks it, and marks the
 * scopes that read that record. Scopes gather with repeats and are sorted and deduplicated once at
 * the end.
 */
#include "editor/widget/wires/changed_scopes.h"

#include <algorithm>
#include <memory>

#include "doc/content.h"

namespace quernel::editor::widget {

DocChanges changed_scopes(const doc::Document& before, const doc::Document& after) {
  DocChanges out;
  const auto mark = [&](doc::BlockId scope) { out.scopes.push_back(scope); };
  const auto parent_of = [&](const doc::Document& in, doc::BlockId block) {
    // The root has no parent to mark, and a block absent from that document marks nothing.
    if (block == doc::ROOT) return;
    if (const doc::Block* record = in.block(block)) mark(record->parent);
  };

  using RoutePtr = std::shared_ptr<const doc::Route>;
  before.content().routes.diff(after.content().routes, same_record<doc::Route>,
                       [&](doc::RouteId id, const RoutePtr* was, const RoutePtr* now) {
                                 if (was != nullptr) mark((*was)->owner);
                                 if (now != nullptr) mark((*now)->owner);
                                 if (now == nullptr) out.gone.push_back(id);
                                 out.routes.push_back(id);
                               });
  using PinPtr = std::shared_ptr<const doc::Pin>;
  before.content().pins.diff(after.content().pins, same_record<doc::Pin>,
                     [&](doc::PinId id, const PinPtr* was, const PinPtr* now) {
                               out.pins.push_back(id);
                               if (was != nullptr) {
                                 mark((*was)->owner);
                                 // The owner's parent reads the owner's pins as a child block's,
                                 // so it is marked too, looked up in the document the pin came
                                 // from.
                                 parent_of(before, (*was)->owner);
                               }
                               if (now != nullptr) {
                                 mark((*now)->owner);
                                 parent_of(after, (*now)->owner);
                               }
                             });
  using BlockPtr = std::shared_ptr<const doc::Block>;
  before.content().blocks.diff(after.content().blocks, same_record<doc::Block>,
                       [&](doc::BlockId id, const BlockPtr* was, const BlockPtr* now) {
                                 if (was != nullptr) mark((*was)->parent);
                                 if (now != nullptr) mark((*now)->parent);
                                 // An added or removed block changes its own scope's contents as
                                 // well as its parent's.
                                 if (was == nullptr || now == nullptr) mark(id);
                                 out.blocks.push_back(id);
                               });
  std::sort(out.scopes.begin(), out.scopes.end());
  // A scope marked by several records, such as one block holding two changed pins, appears once.
  out.scopes.erase(std::unique(out.scopes.begin(), out.scopes.end()), out.scopes.end());
  return out;
}

}  // namespace quernel::editor::widget
