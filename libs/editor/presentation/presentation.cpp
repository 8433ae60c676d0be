/*
 * Builds and reads the presentation caches: the pin-accent table and the text-extent cache. The
 * accent table is filled either whole or one scope at a time, keyed by (owning scope, pin), and a
 * later set_accents call on a pin overwrites an earlier one. refresh_accents and
 * refresh_scope_accents share accents.stamp and accents.scopes, where a scopes value of none means
 * every scope is present. Every change to a TextExtents takes a fresh, process-wide revision
 * number.
 */
#include "editor/presentation/presentation.h"

#include <atomic>

#include "editor/presentation/accent_role.h"

namespace quernel::editor::presentation {

namespace {

// One counter serves every TextExtents in the process, so two caches that each changed once still
// hold different numbers. Relaxed order is enough because only uniqueness matters, and the first
// number handed out is 1.
std::uint64_t fresh_revision() {
  static std::atomic<std::uint64_t> last{0};
  return last.fetch_add(1, std::memory_order_relaxed) + 1;
}

// The accents a wire gives its two end pins in its owner's scope.
void set_accents(AccentTable& table, const doc::Route& route) {
  // For Accent0 the value is an empty optional that is still stored. A later Accent0 wire on the
  // same pin therefore clears an earlier accent instead of leaving it in place.
  const std::optional<std::uint8_t> accent = accent_of(route.role);
  table.insert_or_assign(AccentKey{route.owner, route.from}, accent);
  table.insert_or_assign(AccentKey{route.owner, route.to}, accent);
}

}  // namespace

std::optional<std::uint8_t> ShapeAccents::pin(doc::PinId id) const {
  // A default-built ShapeAccents has no table and reports no accent for any pin.
  if (table == nullptr) return std::nullopt;
  // A view of block 0 would read the root's entries; no document has one.
  const auto it = table->find(AccentKey::of(scope, id));
  if (it == table->end()) return std::nullopt;
  return it->second;
}

std::optional<doc::GridSize> TextExtents::valid_for(doc::TextId id, const doc::Text& record) const {
  const auto it = entries_.find(id);
  if (it == entries_.end()) return std::nullopt;
  const Entry& entry = it->second;
  // The entry is stale when either the text or the width differs. Nothing is erased on a mismatch,
  // so restoring both makes the entry valid again.
  if (entry.text != record.text || entry.width != record.width) return std::nullopt;
  return entry.extent;
}

void TextExtents::insert(doc::TextId id, const doc::Text& record, doc::GridSize extent) {
  entries_.insert_or_assign(id, Entry{record.text, record.width, extent});
  // Even a store that writes the same values takes a new revision.
  revision_ = fresh_revision();
}

void TextExtents::erase(doc::TextId id) {
  entries_.erase(id);
  revision_ = fresh_revision();
}

void TextExtents::clear() {
  entries_.clear();
  revision_ = fresh_revision();
}

// One is subtracted from the role's integer value, so the test's Accent4 gives 3 and Accent8 gives
// 7.
std::optional<std::uint8_t> accent_of(doc::Role role) {
  if (role == doc::Role::Accent0) return std::nullopt;
  return static_cast<std::uint8_t>(static_cast<int>(role) - 1);
}

void Presentation::refresh_accents(const doc::Document& document) {
  // The rebuild is skipped only when the stamp matches and the table holds every scope. A table
  // filled scope by scope is rebuilt whole even under the same stamp.
  if (accents.stamp == document.stamp() && !accents.scopes) return;
  accents.table.clear();
  for (const auto& [id, route] : document.content().routes) set_accents(accents.table, *route);
  accents.stamp = document.stamp();
  // After a whole rebuild every scope is present, so the set of scopes is dropped.
  accents.scopes.reset();
}

void Presentation::refresh_scope_accents(doc::DocView view, doc::BlockId scope) {
  // A new stamp empties the table and switches it to per-scope mode with no scopes taken yet.
  if (accents.stamp != view.doc.stamp()) {
    accents.table.clear();
    accents.stamp = view.doc.stamp();
    accents.scopes.emplace();
  }
  // With scopes none (whole mode) there is nothing to add. A failed insert means the scope's
  // accents are already in the table.
  if (!accents.scopes || !accents.scopes->insert(scope).second) return;
  // The scope's wires ascending, as the rebuild walks them: the highest id
  // on a pin decides.
  if (const doc::BlockIndex* members = view.index.scope(scope))
    for (const doc::RouteId id : members->routes)
      if (const doc::Route* route = view.doc.route(id)) set_accents(accents.table, *route);
}

// The pointer refers into routes.geometry and must not be used after that route's entry is erased.
const RouteGeometry* Presentation::route(doc::RouteId id) const {
  const auto it = routes.geometry.find(id);
  return it == routes.geometry.end() ? nullptr : &it->second;
}

}  // namespace quernel::editor::presentation
