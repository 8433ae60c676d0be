// The view's queries: what the current scope holds, as the gesture's
// prediction shows it at each call.

#include "editor/widget/view/scope_view.h"

#include <algorithm>
#include <tuple>
#include <utility>

#include "editor/edit/held_records.h"
#include "editor/edit/pin_slots.h"
#include "editor/shape/from_document.h"
#include "editor/widget/view/blocks_layer_patch.h"
#include "editor/widget/boxes/spatial_index.h"

namespace quernel::editor::widget {
namespace {

using shape::ShapeId;
using shape::ShapeKind;

// The ids of one member set that the document holds, with their records,
// ascending (the index keeps its sets in ascending order).
template <doc::EntityKind K>
Members<K> held(const doc::Document& document, const doc::IdSet<K>& ids) {
  // Ids the document does not hold are skipped, so the result can be shorter than the set it was
  // asked for.
  Members<K> out;
  out.reserve(ids.size());
  edit::for_each_held(document.content().template records<K>(), ids,
                      [&](doc::Id<K> id, const doc::record_t<K>& record) { out.emplace_back(id, &record); });
  return out;
}

// Shapes are built into their place, never moved as a ShapeRef: g++ 12
// warns falsely of a moved variant under sanitizers.
template <class Shape>
std::optional<shape::ShapeRef> found(Shape&& value) {
  return std::optional<shape::ShapeRef>(std::in_place, std::forward<Shape>(value));
}

// Each value is moved from the layer into its place in `out`, with its id alongside.
template <class Shape>
void append(std::vector<ShapeItem>& out, Layer<Shape> layer) {
  for (auto& [id, value] : layer)
    out.emplace_back(std::piecewise_construct, std::forward_as_tuple(id), std::forward_as_tuple(std::move(value)));
}

}  // namespace

// Lower ranks come first among candidates: blocks, then ports, texts, images, areas, icons; any
// other kind value ranks last at 6.
int candidate_rank(ShapeKind kind) {
  switch (kind) {
    case ShapeKind::Rect: return 0;
    case ShapeKind::Port: return 1;
    case ShapeKind::Text: return 2;
    case ShapeKind::Image: return 3;
    case ShapeKind::Area: return 4;
    case ShapeKind::Icon: return 5;
  }
  return 6;
}

// Null when the index files nothing under the scope; every query below treats that as an empty
// scope.
const doc::BlockIndex* ScopeView::scope_members() const { return read().index.scope(scope_key()); }

// Sums the index's member sets as filed, without checking the document holds them, plus the pins
// of each block in the given layer.
std::size_t ScopeView::scope_shape_count(const Layer<shape::BlockShape>& blocks) const {
  const doc::BlockIndex* members = scope_members();
  if (members == nullptr) return 0;
  std::size_t count = members->images.size() + members->areas.size() + members->children.size() +
                      members->pins.size() + members->routes.size() + members->texts.size();
  for (const auto& [id, block] : blocks) count += block.pins.size();
  return count;
}

// A wire that the index files under the scope but has no route entry for adds no labels.
std::size_t ScopeView::scope_route_label_count() const {
  const doc::DocView view = read();
  const doc::BlockIndex* members = view.index.scope(scope_key());
  if (members == nullptr) return 0;
  std::size_t count = 0;
  for (const doc::RouteId route : members->routes)
    if (const doc::RouteIndex* filed = view.index.route(route)) count += filed->labels.size();
  return count;
}

// An owner counts as here only when the scope itself is filed in the index.
bool ScopeView::owned_here(doc::BlockId owner) const { return scope_members() != nullptr && owner == scope_key(); }

// Only the scope's own children answer; a block the document holds elsewhere gives null.
const doc::Block* ScopeView::block(doc::BlockId id) const {
  const doc::BlockIndex* members = scope_members();
  if (members == nullptr || !members->children.contains(id)) return nullptr;
  return read().doc.block(id);
}

// Each kind first checks that the shape belongs to this scope: blocks and icons must be children,
// ports, areas, texts and images owned by the scope's block.
std::optional<shape::ShapeRef> ScopeView::shape(ShapeId id) const {
  const doc::DocView view = read();
  switch (id.kind()) {
    case ShapeKind::Rect:
      if (const doc::Block* record = block(*id.block())) return found(shape_of_block(*id.block(), *record));
      return std::nullopt;
    case ShapeKind::Port: {
      const doc::Pin* pin = view.doc.pin(*id.port());
      if (pin == nullptr || !owned_here(pin->owner)) return std::nullopt;
      return found(shape::PortShape{pin, *id.port()});
    }
    case ShapeKind::Text:
      if (const doc::Text* text = text_box(*id.text()))
        return found(shape::TextShape{text, presentation.extents.valid_for(*id.text(), *text)});
      return std::nullopt;
    case ShapeKind::Area: {
      const doc::Area* area = view.doc.area(*id.area());
      if (area == nullptr || !owned_here(area->owner)) return std::nullopt;
      return found(shape::AreaShape{area});
    }
    case ShapeKind::Image:
      if (image(*id.image()) == nullptr) return std::nullopt;
      return found(*shape::image_artwork(view, *id.image()));
    case ShapeKind::Icon:
      if (icon(*id.block()) == nullptr) return std::nullopt;
      return found(*shape::icon_artwork(view, *id.block()));
  }
  return std::nullopt;
}

// Blocks, ports, texts and images in that order; areas and icons are left out.
std::vector<ShapeItem> ScopeView::shapes() const {
  auto blocks = blocks_layer();
  auto ports = ports_layer();
  auto texts = texts_layer();
  auto images = images_layer();
  std::vector<ShapeItem> out;
  out.reserve(blocks.size() + ports.size() + texts.size() + images.size());
  append(out, std::move(blocks));
  append(out, std::move(ports));
  append(out, std::move(texts));
  append(out, std::move(images));
  return out;
}

shape::BlockShape ScopeView::shape_of_block(doc::BlockId id, const doc::Block& record) const {
  return shape::block_shape(read(), id, record);
}

// With no owner given, the root's pins.
Members<doc::PinKind> ScopeView::block_pins(std::optional<doc::BlockId> owner) const {
  const doc::DocView view = read();
  return edit::owned_pins_ordered(view.doc, view.index, owner.value_or(doc::ROOT));
}

Members<doc::TextKind> ScopeView::scope_texts() const {
  const doc::BlockIndex* members = scope_members();
  return members == nullptr ? Members<doc::TextKind>{} : held(read().doc, members->texts);
}

// In the ascending order of `scope_routes`.
std::vector<doc::RouteId> ScopeView::scope_route_ids() const {
  std::vector<doc::RouteId> out;
  for (const auto& [id, route] : scope_routes()) out.push_back(id);
  return out;
}

Members<doc::RouteKind> ScopeView::scope_routes() const {
  const doc::BlockIndex* members = scope_members();
  return members == nullptr ? Members<doc::RouteKind>{} : held(read().doc, members->routes);
}

namespace {

// As `shape_of_block` for every child block of the scope, ascending, with
// the records of the blocks and of all their pins each found in one pass:
// over a scope that holds much of the document, a walk of each record map
// in place of a search per record.
// The blocks where they stand go to `standing`, in the layer's order.
Layer<shape::BlockShape> walk_blocks_layer(const doc::DocView& view, const doc::BlockIndex& scope_members,
                                           std::vector<edit::StandingBlock>& standing) {
  // Collects the wanted pins of every child block first, then finds them all in one ascending walk
  // of the pin records, and hands each block its pins afterwards.
  const doc::BlockIndex* members = &scope_members;
  Layer<shape::BlockShape> out;
  out.reserve(members->children.size());
  standing.clear();
  standing.reserve(members->children.size());
  // Each pin asked for: its id and its place among all pins asked for,
  // block after block, each block's ascending.
  std::vector<std::pair<doc::PinId, std::uint32_t>> asked;
  std::vector<std::uint32_t> first_pin;  // per block, its first place
  std::vector<const doc::BlockIndex*> owns;  // per block, its own scope
  edit::for_each_held(view.doc.content().blocks, members->children, [&](doc::BlockId id, const doc::Block& record) {
    shape::BlockShape shape;
    shape.block = &record;
    // Where this block's pins begin in `asked`; with the sentinel pushed after the walk, block b
    // owns places first_pin[b] to first_pin[b + 1].
    first_pin.push_back(static_cast<std::uint32_t>(asked.size()));
    const doc::BlockIndex* own = view.index.scope(id);
    owns.push_back(own);
    if (own != nullptr) {
      // The place is the pin's index before sorting, so `found[place]` returns each record to its
      // block after the sort.
      for (const doc::PinId pin : own->pins) asked.emplace_back(pin, static_cast<std::uint32_t>(asked.size()));
      shape.has_child_block = shape::holds_child_block(view, *own);
    }
    out.emplace_back(ShapeId::rect(id), std::move(shape));
    standing.push_back({id, record.rect});
  });
  // The sentinel that closes the last block's range.
  first_pin.push_back(static_cast<std::uint32_t>(asked.size()));
  std::vector<const doc::Pin*> found(asked.size(), nullptr);
  // Sorted by id, then place, so one forward walk matches records, and a pin asked by two blocks
  // lies in adjacent entries.
  std::sort(asked.begin(), asked.end());
  std::vector<doc::PinId> ids;
  ids.reserve(asked.size());
  // Each id once, since the pin map is walked over distinct ascending ids.
  for (const auto& [id, place] : asked)
    if (ids.empty() || ids.back() != id) ids.push_back(id);
  std::size_t at = 0;
  edit::for_each_held(view.doc.content().pins, std::span<const doc::PinId>(ids), [&](doc::PinId id, const doc::Pin& record) {
    while (at < asked.size() && asked[at].first < id) ++at;
    // Every entry for this id gets the record, however many blocks asked for it.
    for (; at < asked.size() && asked[at].first == id; ++at) found[asked[at].second] = &record;
  });
  for (std::size_t b = 0; b < out.size(); ++b) {
    shape::BlockShape& shape = out[b].second;
    const doc::BlockIndex* own = owns[b];
    if (own == nullptr) continue;
    shape.pins.reserve(first_pin[b + 1] - first_pin[b]);
    std::uint32_t k = first_pin[b];
    // Walks the pins in the order they were asked, so `k` is each pin's place; pins the document
    // lacks are dropped.
    for (const doc::PinId pin : own->pins) {
      if (found[k] != nullptr) shape.pins.push_back({pin, found[k]});
      ++k;
    }
  }
  return out;
}

}  // namespace

// The child blocks' shapes, kept between calls: the same document returns the kept layer, a later
// one patches it where the patch can, and otherwise the scope is walked again.
std::shared_ptr<const Layer<shape::BlockShape>> ScopeView::shared_blocks_layer() const {
  const doc::DocView view = read();
  const doc::BlockIndex* members = view.index.scope(scope_key());
  // No index entry for the scope: an empty layer, and the kept state is left as it was.
  if (members == nullptr) return std::make_shared<const Layer<shape::BlockShape>>();
  KeptBlocksLayer* kept = kept_blocks_layer();
  const bool this_scope = kept != nullptr && kept->document && kept->scope == scope_key() && kept->layer;
  // Asked again of the same document (frame after frame): the kept layer.
  if (this_scope && kept->document->stamp() == view.doc.stamp()) return kept->layer;
  std::optional<Layer<shape::BlockShape>> patched;
  std::vector<edit::StandingBlock> standing;
  // A patch that cannot be made leaves `patched` empty, and the layer is walked from the document.
  if (this_scope) patched = patch_blocks_layer(*kept->document, *kept->layer, kept->standing, view, *members, standing);
  auto out = std::make_shared<const Layer<shape::BlockShape>>(patched ? std::move(*patched)
                                                                      : walk_blocks_layer(view, *members, standing));
  // With nowhere to keep it, the layer is returned and built again on the next call.
  if (kept != nullptr) {
    kept->document = view.doc;
    kept->scope = scope_key();
    kept->layer = out;
    kept->standing = std::move(standing);
    // What was carried from the layer before is let go with it: the kept
    // state holds one layer's document and at most one later one.
    kept->carried_to.reset();
    kept->carried.clear();
  }
  return out;
}

// Blocks where they stand in the document `of`: the kept standing for the kept document, else the
// carried list for a later one, carried now if not already; none when the kept state is for
// another scope or cannot be carried.
std::optional<edit::StandingBlocks> ScopeView::standing_blocks(const doc::Document& of) const {
  KeptBlocksLayer* kept = kept_blocks_layer();
  if (kept == nullptr || !kept->document || kept->scope != scope_key()) return std::nullopt;
  if (kept->document->stamp() == of.stamp()) return edit::StandingBlocks{scope_key(), kept->standing};
  const bool carried = kept->carried_to && kept->carried_to->stamp() == of.stamp();
  if (!carried && !carry_standing(*kept, of)) return std::nullopt;
  return edit::StandingBlocks{scope_key(), kept->carried};
}

// The scope's own pins, each drawn as a port; at the root, the root's pins.
Layer<shape::PortShape> ScopeView::ports_layer() const {
  Layer<shape::PortShape> out;
  for (const auto& [id, pin] : block_pins(scope())) out.emplace_back(ShapeId::port(id), shape::PortShape{pin, id});
  return out;
}

// Each text with the extents kept for it where they are still valid.
Layer<shape::TextShape> ScopeView::texts_layer() const {
  const Members<doc::TextKind> texts = scope_texts();
  Layer<shape::TextShape> out;
  out.reserve(texts.size());
  for (const auto& [id, text] : texts)
    out.emplace_back(ShapeId::text(id), shape::TextShape{text, presentation.extents.valid_for(id, *text)});
  return out;
}

Layer<shape::Artwork> ScopeView::images_layer() const {
  Layer<shape::Artwork> out;
  const doc::BlockIndex* members = scope_members();
  if (members == nullptr) return out;
  const doc::DocView view = read();
  for (const auto& [id, record] : held(view.doc, members->images))
    out.emplace_back(ShapeId::image(id), *shape::image_artwork(view, id));
  return out;
}

// Areas the document holds among the scope's members, ascending.
Layer<shape::AreaShape> ScopeView::areas() const {
  Layer<shape::AreaShape> out;
  const doc::BlockIndex* members = scope_members();
  if (members == nullptr) return out;
  for (const auto& [id, record] : held(read().doc, members->areas))
    out.emplace_back(ShapeId::area(id), shape::AreaShape{record});
  return out;
}

// Only child blocks that have artwork give an icon.
Layer<shape::Artwork> ScopeView::icons() const {
  const doc::DocView view = read();
  Layer<shape::Artwork> out;
  for (const doc::BlockId id : child_blocks(view.doc, view.index, scope()))
    if (auto art = shape::icon_artwork(view, id)) out.emplace_back(ShapeId::icon(id), *art);
  return out;
}

// The route must be in the document and owned by the scope's block; the wire carries its labels
// and the shared route record.
std::optional<Wire> ScopeView::auto_route(doc::RouteId id) const {
  const doc::DocView view = read();
  const auto* shared = view.doc.content().routes.get(id);
  if (shared == nullptr || !owned_here((*shared)->owner)) return std::nullopt;
  return Wire{route_labels(view, id), *shared};
}

// Null for a block outside the scope or one whose icon is none.
const doc::Icon* ScopeView::icon(doc::BlockId id) const {
  const doc::Block* record = block(id);
  if (record == nullptr || record->icon.is_none()) return nullptr;
  return &record->icon;
}

const doc::Image* ScopeView::image(doc::ImageId id) const {
  const doc::Image* record = read().doc.image(id);
  return record != nullptr && owned_here(record->owner) ? record : nullptr;
}

const doc::Text* ScopeView::text_box(doc::TextId id) const {
  const doc::Text* record = read().doc.text(id);
  return record != nullptr && owned_here(record->owner) ? record : nullptr;
}

// Without a spatial index every shape of the scope is a candidate, unfiltered by `rect` and
// unranked.
std::vector<ShapeItem> ScopeView::shape_candidates(const geom::Rect& rect) const {
  if (spatial == nullptr) return shapes();
  std::vector<ShapeId> hits;
  for (const Entry& entry : spatial->query(rect))
    if (const ShapeId* id = entry.id.shape()) hits.push_back(*id);
  return ranked_shape_hits(hits);
}

// Without a spatial index every wire of the scope is a candidate, in ascending id order.
std::vector<std::pair<doc::RouteId, Wire>> ScopeView::route_candidates(const geom::Rect& rect) const {
  if (spatial != nullptr) {
    std::vector<doc::RouteId> hits;
    for (const Entry& entry : spatial->query(rect))
      if (const doc::RouteId* id = entry.id.route()) hits.push_back(*id);
    return ranked_route_hits(hits);
  }
  std::vector<std::pair<doc::RouteId, Wire>> out;
  for (const doc::RouteId id : scope_route_ids())
    if (auto wire = auto_route(id)) out.emplace_back(id, std::move(*wire));
  return out;
}

// Areas and icons are never candidates; the rest sort by kind rank, then by number within a kind,
// and hits no longer in the scope drop out.
std::vector<ShapeItem> ScopeView::ranked_shape_hits(std::span<const ShapeId> hits) const {
  std::vector<ShapeItem> out;
  for (const ShapeId id : hits) {
    const ShapeKind kind = id.kind();
    if (kind == ShapeKind::Area || kind == ShapeKind::Icon) continue;
    if (auto found = shape(id)) out.push_back({id, std::move(*found)});
  }
  std::stable_sort(out.begin(), out.end(), [](const ShapeItem& a, const ShapeItem& b) {
    const int ra = candidate_rank(a.first.kind());
    const int rb = candidate_rank(b.first.kind());
    return ra != rb ? ra < rb : a.first.number() < b.first.number();
  });
  return out;
}

std::vector<std::pair<doc::RouteId, Wire>> ScopeView::ranked_route_hits(std::span<const doc::RouteId> hits) const {
  // The scope's order is ascending by id, and a wire that auto_route answers
  // is one the read index files under the scope (it is built for the read
  // document): sorting the hits by id orders them as the scope does,
  // without listing every wire of the scope.
  std::vector<std::pair<doc::RouteId, Wire>> out;
  for (const doc::RouteId id : hits)
    if (auto wire = auto_route(id)) out.emplace_back(id, std::move(*wire));
  std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  return out;
}

// The root, with no block of its own, is never locked.
bool ScopeView::current_locked() const {
  const auto here = scope();
  if (!here) return false;
  const doc::Block* record = read().doc.block(*here);
  return record != nullptr && record->locked;
}

bool ScopeView::shape_owner_locked(ShapeId id) const {
  switch (id.kind()) {
    case ShapeKind::Rect:
    case ShapeKind::Icon: {
      // A block (or the block an icon sits on) answers for itself; a block
      // inside a locked block is not held by that lock.
      const doc::Block* record = read().doc.block(*id.block());
      return record != nullptr && record->locked;
    }
    case ShapeKind::Port:
    case ShapeKind::Text:
    case ShapeKind::Area:
    case ShapeKind::Image:
      // Owned by the scope's own block.
      return current_locked();
  }
  // Reached only for a kind value the switch does not list.
  return false;
}

// A root pin has no owning block to lock it; a port of the scope is locked with the scope's block.
bool ScopeView::pin_owner_locked(doc::PinId id) const {
  const doc::DocView view = read();
  const doc::Pin* pin = view.doc.pin(id);
  if (pin == nullptr || pin->owner.is_zero()) return false;
  const doc::Block* owner = view.doc.block(pin->owner);
  return owner != nullptr && owner->locked;
}

}  // namespace quernel::editor::widget
