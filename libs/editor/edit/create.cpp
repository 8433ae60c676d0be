/*
 * Builds the default records of newly drawn blocks, areas, text boxes and wire labels, and pushes
 * each as one create op. Whenever a check fails, nothing is pushed. block and text_box first
 * confirm that their UnlockedScope proof still holds, then delegate to block_in and text_box_in.
 * Those accept any scope the document holds and check that the id is free and the geometry lies
 * within the extent. next_free_title supplies the title that block_value gives each new block.
 */
#include "editor/edit/create.h"

#include <cstddef>
#include <string_view>
#include <unordered_set>

#include <fmt/format.h>

#include "doc/document.h"
#include "doc/doc_index.h"
#include "doc/grid_bridge.h"
#include "doc/op_codes.h"
#include "editor/edit/extent.h"
#include "editor/edit/lower.h"
#include "editor/edit/standing.h"

namespace quernel::editor::edit {

std::string next_free_title(const doc::Document& document, std::string_view prefix) {
  // The views point into the document's title strings, so the set stays valid only while the
  // document is unchanged during this call.
  std::unordered_set<std::string_view> titles;
  for (const auto& [id, record] : document.blocks()) titles.insert(record->title.name);
  // d distinct titles leave at least one of the numbers 1..d+1 free.
  const std::size_t candidates = titles.size() + 1;
  // Example: the titles "Block 1", "Block 2" and "Other" give 4 candidates. Numbers 1 and 2 are
  // taken, so "Block 3" is returned. With no blocks the loop is skipped and the prefix followed by
  // 1 is returned.
  for (std::size_t n = 1; n < candidates; ++n) {
    std::string title = fmt::format("{}{}", prefix, n);
    if (!titles.contains(title)) return title;
  }
  return fmt::format("{}{}", prefix, candidates);
}

namespace {

// The root, or a block the document holds.
bool scope_held(const doc::Document& document, Scope scope) {
  const auto block = scope.block();
  // A scope without a block is the root and always counts as held; a block scope needs a nonzero
  // id that the document holds.
  return !block || (!block->is_zero() && document.block(*block) != nullptr);
}

}  // namespace

doc::Block block_value(const doc::Document& document, Scope scope, const geom::Rect& box) {
  doc::Block block;
  block.parent = scope.wire_id();
  // The box is snapped to cells and then settled, and block_in checks the extent against this
  // settled rectangle, not the drawn one.
  block.rect = settle_block_rect(doc::grid_rect_of(box));
  block.locked = false;
  block.role = doc::Role::Accent0;
  block.title = doc::Label{next_free_title(document, "Block "), doc::LabelSide::Bottom, {}, false};
  block.type_label = doc::Label{"", doc::LabelSide::Top, {}, false};
  return block;
}

void block(const doc::DocView& view, const UnlockedScope& proof, doc::BlockId id, const geom::Rect& box,
           doc::CommitBuilder& builder) {
  if (still_holds(view.doc, proof)) block_in(view, proof.scope(), id, box, builder);
}

void block_in(const doc::DocView& view, Scope scope, doc::BlockId id, const geom::Rect& box,
              doc::CommitBuilder& builder) {
  const doc::Document& document = view.doc;
  // The scope and id checks run before the record is built, so a refused stamp costs no title
  // search.
  if (!scope_held(document, scope) || document.block(id) != nullptr) return;
  // The fold walks the new block's parent links; a cycle above it refuses.
  if (!scope.is_root() && reaches_parent_cycle(document, scope.wire_id(), id)) return;
  doc::Block record = block_value(document, scope, box);
  if (!in_extent(record.rect)) return;
  builder.push(doc::op::create(id, std::move(record)));
}

void area(const doc::DocView& view, const UnlockedScope& proof, doc::AreaId id, const geom::Rect& box,
          doc::CommitBuilder& builder) {
  const doc::Document& document = view.doc;
  // Unlike block_in there is no separate scope check, because the owner comes from the proof that
  // still_holds has just confirmed.
  if (!still_holds(document, proof) || document.area(id) != nullptr) return;
  doc::Area record;
  record.owner = proof.owner();
  // Areas hold no pins, so they keep the height as drawn.
  record.rect = doc::grid_rect_of(box);
  record.role = doc::Role::Accent0;
  record.title = doc::Label{"Untitled", doc::LabelSide::Top, {}, false};
  if (!in_extent(record.rect)) return;
  builder.push(doc::op::create(id, std::move(record)));
}

void text_box(const doc::DocView& view, const UnlockedScope& proof, doc::TextId id, geom::Pos2 click,
              doc::CommitBuilder& builder) {
  if (still_holds(view.doc, proof)) text_box_in(view, proof.scope(), id, click, builder);
}

void text_box_in(const doc::DocView& view, Scope scope, doc::TextId id, geom::Pos2 click,
                 doc::CommitBuilder& builder) {
  const doc::Document& document = view.doc;
  if (!scope_held(document, scope) || document.text(id) != nullptr) return;
  doc::Text record;
  record.owner = scope.wire_id();
  record.pos = doc::grid_point_of(click);
  record.role = doc::Role::Accent0;
  // The extent is checked on the snapped cell, not on the raw click position.
  if (!in_extent(record.pos)) return;
  builder.push(doc::op::create(id, std::move(record)));
}

void wire_label(const doc::DocView& view, doc::RouteId wire, doc::RouteLabelId id, doc::FracVal distance,
                doc::CommitBuilder& builder) {
  const doc::Document& document = view.doc;
  // Any one of three refusals pushes nothing: the wire is gone, the label id is already taken, or
  // the distance lies outside the extent.
  if (document.route(wire) == nullptr || document.route_label(id) != nullptr || !in_extent(distance)) return;
  builder.push(doc::op::create(id, doc::RouteLabel{wire, distance}));
}

}  // namespace quernel::editor::edit
