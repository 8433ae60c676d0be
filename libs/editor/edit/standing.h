#pragma once
// Whether a record as it stands passes the checks the fold makes of every
// record an op-code touches. A file may hold dangling owners or a cycle of
// parent links; an edit that patches such a record would seal a commit the
// fold refuses, so the edits ask here first and then push nothing.

#include <optional>

#include "doc/id.h"
#include "doc/walks.h"

namespace quernel::doc {
class Document;
}

namespace quernel::editor::edit {

// Whether the parent links from the block come back to a block already
// passed (the block sits on a cycle or leads into one), or reach `joining`,
// a block about to be created under them whose id a dangling link names.
bool reaches_parent_cycle(const doc::Document& document, doc::BlockId block,
                          std::optional<doc::BlockId> joining = std::nullopt);

// The block is held, its parent is 0 or held, and its links reach no cycle.
bool stands(const doc::Document& document, doc::BlockId block);
// `stands` for block after block of one document, each parent link followed
// once however many blocks are asked about: a group of blocks deep in a long
// chain of scopes costs the chain once, not once per block.
class BlockStanding {
 public:
  explicit BlockStanding(const doc::Document& document);
  bool operator()(doc::BlockId block);

 private:
  const doc::Document& document_;
  doc::ParentCycles cycles_;
};

// The pin is held and its owner is 0 or held.
bool stands(const doc::Document& document, doc::PinId pin);
// The wire is held, its owner is 0 or held, and both its ends are held.
bool stands(const doc::Document& document, doc::RouteId route);
// The label is held and its wire is held.
bool stands(const doc::Document& document, doc::RouteLabelId label);

}  // namespace quernel::editor::edit
