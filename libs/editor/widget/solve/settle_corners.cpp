/*
 * Builds one settling pass by indexing the document, laying every wire from its stored corners
 * into a throwaway presentation, and riding each scope that owns a wire into a single commit
 * builder. The one presentation serves every scope: each ride borrows its wire geometry and hands
 * it back before the next. settle_corners then folds such passes into the document until one has
 * nothing to write or the pass limit is reached.
 */
#include "editor/widget/solve/settle_corners.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "doc/doc_index.h"
#include "editor/path.h"
#include "editor/presentation/presentation.h"
#include "editor/widget/lay/materialize_document.h"
#include "editor/widget/solve/routing_ride.h"

namespace quernel::editor::widget {
namespace {

// The scopes that own a wire, ascending by block (the root, 0, first).
std::vector<doc::BlockId> wired_scopes(const doc::DocIndex& index) {
  std::vector<doc::BlockId> out;
  for (const auto& [block, members] : index.blocks)
    if (!members.routes.empty()) out.push_back(block);
  // Sorted so the scopes, and with them the commit's op-codes, come in ascending block order
  // whatever order the index yields them in.
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace

std::optional<doc::Commit> settling_pass(const doc::Document& document) {
  doc::DocIndex index = doc::DocIndex::of(document);
  const doc::DocView view = index.view(document);
  presentation::Presentation drawn;
  materialize_document(view, drawn);
  doc::CommitBuilder builder{std::string(SETTLED_LABEL), {}};
  for (const doc::BlockId scope : wired_scopes(index)) {
    // The root is named by the empty path, every other wired scope by a path holding only its own
    // block.
    const BlockPath path = scope == doc::ROOT ? BlockPath() : BlockPath(std::vector<doc::BlockId>{scope});
    // No trigger, so every anchored wire of the scope is solved, and every scope pushes into the
    // same builder, which makes a pass a single commit.
    routing::ride(view, path, drawn, std::nullopt, builder);
  }
  return std::move(builder).seal();
}

std::expected<doc::Document, doc::FoldError> settle_corners(doc::Document document) {
  for (int pass = 0; pass < SETTLING_PASSES; ++pass) {
    const std::optional<doc::Commit> commit = settling_pass(document);
    // A pass with nothing to write is the fixed point: the document comes back untouched, so an
    // already settled one keeps its revision and stamp.
    if (!commit) return document;
    auto folded = document.try_apply(*commit);
    // Only the error comes back; the document folded so far is dropped.
    if (!folded) return std::unexpected(std::move(folded.error()));
    document = std::move(*folded);
  }
  // Out of passes: the last folded document is returned as it stands, settled or not.
  return document;
}

}  // namespace quernel::editor::widget
