#include "editor/presentation/presentation.h"

#include <atomic>

#include "editor/presentation/accent_role.h"

namespace quernel::editor::presentation {

namespace {

std::uint64_t fresh_revision() {
  static std::atomic<std::uint64_t> last{0};
  return last.fetch_add(1, std::memory_order_relaxed) + 1;
}

}  // namespace

std::optional<std::uint8_t> ShapeAccents::pin(doc::PinId id) const {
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
  if (entry.text != record.text || entry.width != record.width) return std::nullopt;
  return entry.extent;
}

void TextExtents::insert(doc::TextId id, const doc::Text& record, doc::GridSize extent) {
  entries_.insert_or_assign(id, Entry{record.text, record.width, extent});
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

std::optional<std::uint8_t> accent_of(doc::Role role) {
  if (role == doc::Role::Accent0) return std::nullopt;
  return static_cast<std::uint8_t>(static_cast<int>(role) - 1);
}

void Presentation::refresh_accents(const doc::Document& document) {
  if (accents.stamp == document.stamp()) return;
  accents.table.clear();
  for (const auto& [id, route] : document.content().routes) {
    const std::optional<std::uint8_t> accent = accent_of(route->role);
    accents.table.insert_or_assign(AccentKey{route->owner, route->from}, accent);
    accents.table.insert_or_assign(AccentKey{route->owner, route->to}, accent);
  }
  accents.stamp = document.stamp();
}

const RouteGeometry* Presentation::route(doc::RouteId id) const {
  const auto it = routes.geometry.find(id);
  return it == routes.geometry.end() ? nullptr : &it->second;
}

}  // namespace quernel::editor::presentation
