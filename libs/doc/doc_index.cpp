#include "doc/doc_index.h"

#include <utility>
#include <vector>

namespace quernel::doc {
namespace {

template <class Map, class Key>
auto* find_entry(Map& map, Key key) {
  const auto it = map.find(key);
  return it == map.end() ? nullptr : &it->second;
}

}  // namespace

DocIndex DocIndex::of(const Document& document) {
  const Content& content = document.content();
  DocIndex index;
  index.stamp = document.stamp();

  index.blocks.reserve(content.blocks.size() + 1);
  index.blocks.try_emplace(ROOT);
  // Parents are gathered on the first pass so that the second, which needs
  // every entry in place, does not walk the records again.
  std::vector<std::pair<BlockId, BlockId>> parents;
  parents.reserve(content.blocks.size());
  for (const auto& [id, block] : content.blocks) {
    index.blocks.try_emplace(id);
    parents.emplace_back(id, block->parent);
  }
  index.routes.reserve(content.routes.size());
  for (const auto& [id, route] : content.routes) index.routes.try_emplace(id);

  const auto scope_of = [&](BlockId owner) { return find_entry(index.blocks, owner); };

  for (const auto& [id, parent_id] : parents) {
    // Block 0 at the root shares its entry with the root itself.
    if (parent_id == id) continue;
    if (auto* parent = scope_of(parent_id)) parent->children.insert(id);
  }
  for (const auto& [id, pin] : content.pins)
    if (auto* owner = scope_of(pin->owner)) owner->pins.insert(id);
  for (const auto& [id, route] : content.routes) {
    if (auto* owner = scope_of(route->owner)) owner->routes.insert(id);
    index.pins[route->from].routes.insert(id);
    index.pins[route->to].routes.insert(id);
  }
  for (const auto& [id, label] : content.route_labels)
    if (auto* route = find_entry(index.routes, label->owner)) route->labels.insert(id);
  for (const auto& [id, text] : content.texts)
    if (auto* owner = scope_of(text->owner)) owner->texts.insert(id);
  for (const auto& [id, area] : content.areas)
    if (auto* owner = scope_of(area->owner)) owner->areas.insert(id);
  for (const auto& [id, image] : content.images)
    if (auto* owner = scope_of(image->owner)) owner->images.insert(id);
  return index;
}

DocView DocIndex::view(const Document& document) {
  if (stamp != document.stamp()) *this = of(document);
  return DocView{document, *this};
}

const BlockIndex* DocIndex::scope(BlockId block) const { return find_entry(blocks, block); }
const RouteIndex* DocIndex::route(RouteId route) const { return find_entry(routes, route); }
const PinIndex* DocIndex::pin(PinId pin) const { return find_entry(pins, pin); }

}  // namespace quernel::doc
