/*
 * Works out what a deletion removes and turns it into delete op-codes. A request is a list of
 * Target ids. material_targets drops the pins a lock keeps. Closure::of widens the rest through
 * the index into whole block subtrees, the wires landing on every deleted pin, and the labels of
 * every deleted wire. push_deletes then emits one remove per id, with each entity ahead of its
 * owner. selection chains these steps for an interactive delete, and block_depth exposes the depth
 * used to order blocks.
 */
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

// Indexed by Target::index(), so this order must follow Target's alternatives: Block, Pin, Text,
// Area, Image, Route.
constexpr std::string_view target_names[] = {"Block", "Pin", "Text", "Area", "Image", "Route"};

// Gathered with repeats, then sorted once: cheaper than a hash set per id
// on a closure of a whole large document.
template <doc::EntityKind K>
void make_ascending(std::vector<doc::Id<K>>& ids) {
  // std::unique drops only adjacent repeats, so the sort must come first; the result holds each id
  // once, ascending.
  std::ranges::sort(ids);
  ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
}

template <doc::EntityKind K>
void push_all(doc::CommitBuilder& builder, const std::vector<doc::Id<K>>& ids) {
  // Emits removes in the vector's order, so an ascending list gives removes by id.
  for (const doc::Id<K> id : ids) builder.push(doc::op::remove(id));
}

}  // namespace

std::string debug_text(const Target& target) {
  // For example, BlockId 7 becomes "Block(b7)".
  return std::visit(
      [&](auto id) { return fmt::format("{}({})", target_names[target.index()], doc::debug_text(id)); }, target);
}

std::vector<Target> root_targets(const doc::DocIndex& index) {
  std::vector<Target> targets;
  const doc::BlockIndex* root = index.scope(doc::ROOT);
  // An index with no root scope yields no targets.
  if (root == nullptr) return targets;
  targets.reserve(root->children.size() + root->pins.size() + root->texts.size() + root->areas.size() +
                  root->images.size() + root->routes.size());
  // Kinds are appended in a fixed order: blocks, pins, texts, areas, images, wires.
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
    // Only pins are filtered here. Every other kind passes even when absent, and Closure::of drops
    // those.
    if (pin != nullptr && !MaterialPin::of(document, *pin)) continue;
    kept.push_back(target);
  }
  return kept;
}

Closure Closure::of(const doc::DocView& view, std::span<const Target> targets) {
  const doc::Document& document = view.doc;
  const doc::DocIndex& index = view.index;

  // The block set doubles as the visited set of the walk below.
  std::unordered_set<doc::BlockId> blocks;
  Closure closure;
  std::vector<doc::BlockId> work;

  // Roots: what the targets name and the document holds.
  for (const Target& target : targets) {
    // Blocks and routes are checked through the index, the other kinds through the document.
    // Blocks go to the work list so their subtrees are walked.
    std::visit(doc::Overloaded{
                   [&](doc::BlockId id) {
                     if (index.holds_block(id)) work.push_back(id);
                   },
                   [&](doc::PinId id) {
                     if (document.pin(id) != nullptr) closure.pins.push_back(id);
                   },
                   [&](doc::TextId id) {
                     if (document.text(id) != nullptr) closure.texts.push_back(id);
                   },
                   [&](doc::AreaId id) {
                     if (document.area(id) != nullptr) closure.areas.push_back(id);
                   },
                   [&](doc::ImageId id) {
                     if (document.image(id) != nullptr) closure.images.push_back(id);
                   },
                   [&](doc::RouteId id) {
                     if (index.route(id) != nullptr) closure.routes.push_back(id);
                   },
               },
               target);
  }

  // Subtrees: a block takes everything it and its descendants own. The block
  // set doubles as the visited set, so a cycle of parent links ends here.
  const auto take = [](auto& into, const auto& members) { into.insert(into.end(), members.begin(), members.end()); };
  while (!work.empty()) {
    const doc::BlockId id = work.back();
    work.pop_back();
    // insert fails for a block already visited.
    if (!blocks.insert(id).second) continue;
    // A block numbered 0 goes without members: those filed under 0 are the root's.
    if (id == doc::ROOT) continue;
    const doc::BlockIndex* members = index.scope(id);
    if (members == nullptr) continue;
    // Children go back on the work list, and their own members are taken when each is popped.
    take(work, members->children);
    take(closure.pins, members->pins);
    take(closure.routes, members->routes);
    take(closure.texts, members->texts);
    take(closure.areas, members->areas);
    take(closure.images, members->images);
  }
  // Pins are deduplicated before their wires are gathered, so each pin's wires are added only
  // once.
  make_ascending(closure.pins);

  // Wires landing on a deleted pin, wherever they are drawn.
  for (const doc::PinId pin : closure.pins)
    if (const doc::PinIndex* ends = index.pin(pin)) take(closure.routes, ends->routes);
  // Wires from subtrees and from pin ends can repeat, so they are deduplicated here, before their
  // labels are gathered.
  make_ascending(closure.routes);

  // Labels of every deleted wire.
  for (const doc::RouteId route : closure.routes)
    if (const doc::RouteIndex* members = index.route(route)) take(closure.route_labels, members->labels);
  make_ascending(closure.route_labels);
  make_ascending(closure.texts);
  make_ascending(closure.areas);
  make_ascending(closure.images);

  // Blocks by depth, then id: each depth is found once, not once per
  // comparison of the sort.
  BlockDepths depths(document);
  std::vector<std::pair<std::size_t, doc::BlockId>> by_depth;
  by_depth.reserve(blocks.size());
  for (const doc::BlockId id : blocks) by_depth.emplace_back(depths.of(id), id);
  // Pairs sort by depth and then by id, for example (1, b3) < (1, b7) < (2, b5).
  std::ranges::sort(by_depth);
  closure.blocks.reserve(by_depth.size());
  for (const auto& [depth, id] : by_depth) closure.blocks.push_back(id);
  const doc::BlockId top = document.content().title_block.top;
  // A zero top names no block, so it never triggers the clear.
  closure.clears_top = !top.is_zero() && blocks.contains(top);
  return closure;
}

bool Closure::empty() const {
  // clears_top is not checked, because it is set only when `blocks` holds the top.
  return blocks.empty() && pins.empty() && routes.empty() && route_labels.empty() && texts.empty() &&
         areas.empty() && images.empty();
}

void Closure::push_deletes(doc::CommitBuilder& builder) const {
  // Labels go before their wires and wires before the pins they land on, so each remove comes
  // ahead of the entity that owns it.
  push_all(builder, route_labels);
  push_all(builder, routes);
  push_all(builder, pins);
  push_all(builder, texts);
  push_all(builder, areas);
  push_all(builder, images);
  // This is the reverse of depth-then-id: deepest first, and within a depth the higher id first.
  // For example: b5 (depth 2), b7, b3, b1.
  for (auto it = blocks.rbegin(); it != blocks.rend(); ++it) builder.push(doc::op::remove(*it));
  // Pushed after every block remove, as the last op.
  if (clears_top) builder.push(doc::op::title_top(doc::ROOT));
}

void selection(const doc::DocView& view, std::span<const Target> targets, doc::CommitBuilder& builder) {
  // Filtering runs before the closure. A locked pin named directly stays, but naming its block
  // still takes the pin with the subtree.
  const std::vector<Target> material = material_targets(view.doc, targets);
  Closure::of(view, material).push_deletes(builder);
}

std::size_t block_depth(const doc::Document& document, doc::BlockId block) {
  // A fresh BlockDepths per call, so nothing is remembered between calls.
  return BlockDepths(document).of(block);
}

}  // namespace quernel::editor::edit
