#include "editor/edit/delete.h"

#include <algorithm>
#include <unordered_set>

#include <fmt/format.h>

#include "doc/document.h"
#include "doc/doc_index.h"
#include "doc/op_codes.h"
#include "doc/overloaded.h"
#include "editor/edit/block_depth.h"
#include "editor/edit/material_pin.h"

namespace quernel::editor::edit {
namespace {

constexpr std::string_view target_names[] = {"Block", "Pin", "Text", "Area", "Image", "Route"};

template <doc::EntityKind K>
std::vector<doc::Id<K>> ascending(const std::unordered_set<doc::Id<K>>& ids) {
  std::vector<doc::Id<K>> list(ids.begin(), ids.end());
  std::ranges::sort(list);
  return list;
}

template <doc::EntityKind K>
void push_all(doc::CommitBuilder& builder, const std::vector<doc::Id<K>>& ids) {
  for (const doc::Id<K> id : ids) builder.push(doc::op::remove(id));
}

}  // namespace

std::string debug_text(const Target& target) {
  return std::visit(
      [&](auto id) { return fmt::format("{}({})", target_names[target.index()], doc::debug_text(id)); }, target);
}

std::vector<Target> root_targets(const doc::DocIndex& index) {
  std::vector<Target> targets;
  const doc::BlockIndex* root = index.scope(doc::ROOT);
  if (root == nullptr) return targets;
  targets.reserve(root->children.size() + root->pins.size() + root->texts.size() + root->areas.size() +
                  root->images.size() + root->routes.size());
  for (const doc::BlockId id : root->children) targets.emplace_back(id);
  for (const doc::PinId id : root->pins) targets.emplace_back(id);
  for (const doc::TextId id : root->texts) targets.emplace_back(id);
  for (const doc::AreaId id : root->areas) targets.emplace_back(id);
  for (const doc::ImageId id : root->images) targets.emplace_back(id);
  for (const doc::RouteId id : root->routes) targets.emplace_back(id);
  return targets;
}

std::vector<Target> material_targets(const doc::Document& document, std::span<const Target> targets) {
  std::vector<Target> kept;
  kept.reserve(targets.size());
  for (const Target& target : targets) {
    const auto* pin = std::get_if<doc::PinId>(&target);
    if (pin != nullptr && !MaterialPin::of(document, *pin)) continue;
    kept.push_back(target);
  }
  return kept;
}

Closure Closure::of(const doc::DocView& view, std::span<const Target> targets) {
  const doc::Document& document = view.doc;
  const doc::DocIndex& index = view.index;

  std::unordered_set<doc::BlockId> blocks;
  std::unordered_set<doc::PinId> pins;
  std::unordered_set<doc::RouteId> routes;
  std::unordered_set<doc::RouteLabelId> labels;
  std::unordered_set<doc::TextId> texts;
  std::unordered_set<doc::AreaId> areas;
  std::unordered_set<doc::ImageId> images;
  std::vector<doc::BlockId> work;

  // Roots: what the targets name and the document holds.
  for (const Target& target : targets) {
    std::visit(doc::Overloaded{
                   [&](doc::BlockId id) {
                     if (index.holds_block(id)) work.push_back(id);
                   },
                   [&](doc::PinId id) {
                     if (document.pin(id) != nullptr) pins.insert(id);
                   },
                   [&](doc::TextId id) {
                     if (document.text(id) != nullptr) texts.insert(id);
                   },
                   [&](doc::AreaId id) {
                     if (document.area(id) != nullptr) areas.insert(id);
                   },
                   [&](doc::ImageId id) {
                     if (document.image(id) != nullptr) images.insert(id);
                   },
                   [&](doc::RouteId id) {
                     if (index.route(id) != nullptr) routes.insert(id);
                   },
               },
               target);
  }

  // Subtrees: a block takes everything it and its descendants own. The block
  // set doubles as the visited set, so a cycle of parent links ends here.
  while (!work.empty()) {
    const doc::BlockId id = work.back();
    work.pop_back();
    if (!blocks.insert(id).second) continue;
    // A block numbered 0 goes without members: those filed under 0 are the root's.
    if (id == doc::ROOT) continue;
    const doc::BlockIndex* members = index.scope(id);
    if (members == nullptr) continue;
    work.insert(work.end(), members->children.begin(), members->children.end());
    pins.insert(members->pins.begin(), members->pins.end());
    routes.insert(members->routes.begin(), members->routes.end());
    texts.insert(members->texts.begin(), members->texts.end());
    areas.insert(members->areas.begin(), members->areas.end());
    images.insert(members->images.begin(), members->images.end());
  }

  // Wires landing on a deleted pin, wherever they are drawn.
  for (const doc::PinId pin : pins)
    if (const doc::PinIndex* ends = index.pin(pin)) routes.insert(ends->routes.begin(), ends->routes.end());

  // Labels of every deleted wire.
  for (const doc::RouteId route : routes)
    if (const doc::RouteIndex* members = index.route(route))
      labels.insert(members->labels.begin(), members->labels.end());

  Closure closure;
  closure.blocks = ascending(blocks);
  BlockDepths depths(document);
  std::ranges::stable_sort(closure.blocks, {}, [&](doc::BlockId id) { return depths.of(id); });
  closure.pins = ascending(pins);
  closure.routes = ascending(routes);
  closure.route_labels = ascending(labels);
  closure.texts = ascending(texts);
  closure.areas = ascending(areas);
  closure.images = ascending(images);
  const doc::BlockId top = document.content().title_block.top;
  closure.clears_top = !top.is_zero() && blocks.contains(top);
  return closure;
}

bool Closure::empty() const {
  return blocks.empty() && pins.empty() && routes.empty() && route_labels.empty() && texts.empty() &&
         areas.empty() && images.empty();
}

void Closure::push_deletes(doc::CommitBuilder& builder) const {
  push_all(builder, route_labels);
  push_all(builder, routes);
  push_all(builder, pins);
  push_all(builder, texts);
  push_all(builder, areas);
  push_all(builder, images);
  for (auto it = blocks.rbegin(); it != blocks.rend(); ++it) builder.push(doc::op::remove(*it));
  if (clears_top) builder.push(doc::op::title_top(doc::ROOT));
}

void selection(const doc::DocView& view, std::span<const Target> targets, doc::CommitBuilder& builder) {
  const std::vector<Target> material = material_targets(view.doc, targets);
  Closure::of(view, material).push_deletes(builder);
}

std::size_t block_depth(const doc::Document& document, doc::BlockId block) {
  return BlockDepths(document).of(block);
}

}  // namespace quernel::editor::edit
