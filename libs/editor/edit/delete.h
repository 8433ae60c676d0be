#pragma once
// What a deletion takes with it, and the order of its delete op-codes:
// every entity goes before whatever owned it.

#include <span>
#include <string>
#include <variant>
#include <vector>

#include "doc/commit.h"
#include "doc/id.h"

namespace quernel::doc {
class Document;
struct DocIndex;
struct DocView;
}

namespace quernel::editor::edit {

// One delete request. A route label goes only with its route; icons and
// asset payloads are never deleted here.
using Target = std::variant<doc::BlockId, doc::PinId, doc::TextId, doc::AreaId, doc::ImageId, doc::RouteId>;

// "Block(b7)", "Route(r3)".
std::string debug_text(const Target& target);

// The targets in the given order, less the pins the document does not hold
// and the pins of locked blocks: a lock keeps a block's interface, though
// the block itself stays deletable (its pins then go with it).
std::vector<Target> material_targets(const doc::Document& document, std::span<const Target> targets);

// Everything the index files at the root: blocks, pins, texts, areas,
// images and wires, each kind ascending. Their closure is the document.
std::vector<Target> root_targets(const doc::DocIndex& index);

// Everything one deletion removes. Every id names an entity of the document
// and occurs once; `blocks` by depth then id, the other lists by id.
struct Closure {
  std::vector<doc::BlockId> blocks;
  std::vector<doc::PinId> pins;
  std::vector<doc::RouteId> routes;
  std::vector<doc::RouteLabelId> route_labels;
  std::vector<doc::TextId> texts;
  std::vector<doc::AreaId> areas;
  std::vector<doc::ImageId> images;
  // The title block names one of `blocks` as the top, which then goes too.
  bool clears_top = false;

  friend bool operator==(const Closure&, const Closure&) = default;

  // The targets with the subtrees of their blocks, the wires landing on
  // every deleted pin and the labels of every deleted wire. Absent targets
  // are dropped; no lock rule applies here.
  static Closure of(const doc::DocView& view, std::span<const Target> targets);

  // One delete per id: labels, wires, pins, texts, areas, images, then the
  // blocks deepest first; then, when the top block went, the title block's
  // top is cleared so that later commits still fold.
  void push_deletes(doc::CommitBuilder& builder) const;

  bool empty() const;
};

// An interactive delete: material_targets, then the closure's deletes.
void selection(const doc::DocView& view, std::span<const Target> targets, doc::CommitBuilder& builder);

// The number of parent links from the block to one whose parent is 0. The
// walk stops at a parent the document does not hold and at a repeated id,
// so a cycle of parent links never hangs it.
std::size_t block_depth(const doc::Document& document, doc::BlockId block);

}  // namespace quernel::editor::edit
