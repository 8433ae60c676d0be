// The drawing's edits of creation, locks and deletion. Creating consults no
// lock; a pin target of a delete is held by the lock of the pin's block.

#include <variant>
#include <vector>

#include "doc/op_codes.h"
#include "doc/overloaded.h"
#include "editor/edit/create.h"
#include "editor/edit/delete.h"
#include "editor/edit/flags.h"
#include "editor/edit/route_edit.h"
#include "editor/edit/standing.h"
#include "editor/gesture/edit_names.h"
#include "editor/widget/drawing.h"
#include "editor/widget/lay/laid_scopes.h"

namespace quernel::editor::widget {
namespace {

// The delete target a shape names; none for an icon, which is cleared
// instead of deleted.
std::optional<edit::Target> target_of(shape::ShapeId id) {
  // Each kind's entity is read through the accessor that matches it; an icon yields no target
  // because `remove` clears it instead of deleting it.
  switch (id.kind()) {
    case shape::ShapeKind::Rect: return edit::Target{*id.block()};
    case shape::ShapeKind::Port: return edit::Target{*id.port()};
    case shape::ShapeKind::Text: return edit::Target{*id.text()};
    case shape::ShapeKind::Area: return edit::Target{*id.area()};
    case shape::ShapeKind::Image: return edit::Target{*id.image()};
    case shape::ShapeKind::Icon: return std::nullopt;
  }
  // Reached only for a kind value outside the listed ones.
  return std::nullopt;
}

// Removes the block's icon; its asset stays filed.
void clear_icon(const doc::Document& document, doc::BlockId block, doc::CommitBuilder& builder) {
  const doc::Block* record = document.block(block);
  // No op is pushed for a missing block, one that already has an empty icon, or one that
  // `edit::stands` rejects, so such an edit is empty.
  if (record == nullptr || record->icon == doc::Icon{} || !edit::stands(document, block)) return;
  // A default `Icon` is what the check above treats as having no icon.
  builder.push(doc::op::update(block, doc::BlockUpdate::Icon{doc::Icon{}}));
}

}  // namespace

std::optional<doc::BlockId> Drawing::add_block(geom::Pos2 first, geom::Pos2 opposite) {
  // The id is minted before authoring so that it can be answered. It is answered even when the
  // closure pushes nothing, and when minting fails the edit is still authored, but empty.
  const std::optional<doc::BlockId> id = gesture.mint<doc::BlockKind>(document);
  const edit::Scope here = edit_scope();
  const geom::Rect box{first, opposite};
  author(gesture::edit_name::ADD_BLOCK, [&](doc::DocView view, doc::CommitBuilder& builder) {
    // Unlike `add_area`, no lock proof is taken here.
    if (id) edit::block_in(view, here, *id, box, builder);
  });
  return id;
}

std::optional<doc::TextId> Drawing::add_text_box(geom::Pos2 point) {
  const std::optional<doc::TextId> id = gesture.mint<doc::TextKind>(document);
  const edit::Scope here = edit_scope();
  author(gesture::edit_name::ADD_TEXT_BOX, [&](doc::DocView view, doc::CommitBuilder& builder) {
    if (id) edit::text_box_in(view, here, *id, point, builder);
  });
  return id;
}

std::optional<doc::RouteLabelId> Drawing::add_route_label(doc::RouteId route, geom::Pos2 point) {
  // A wire of a scope never drawn is laid first, for the document the
  // geometry was laid for.
  for (const doc::DocView view : {read(), doc::DocView{document, index}})
    if (const doc::Route* wire = view.doc.route(route)) lay_scope(view, presentation, wire->owner);
  const presentation::RouteGeometry* geometry = presentation.route(route);
  // With no geometry the call returns before minting, so no id is used up.
  if (geometry == nullptr) return std::nullopt;
  // The distance is measured outside the closure against the presentation's geometry; the closure
  // captures it by reference.
  const doc::FracVal distance = label_arc_length(*geometry, point);
  const std::optional<doc::RouteLabelId> id = gesture.mint<doc::RouteLabelKind>(document);
  author(gesture::edit_name::ADD_ROUTE_LABEL, [&](doc::DocView view, doc::CommitBuilder& builder) {
    if (id) edit::wire_label(view, route, *id, distance, builder);
  });
  return id;
}

void Drawing::place_route_label(doc::RouteLabelId label, doc::FracVal distance) {
  author(gesture::edit_name::PLACE_ROUTE_LABEL, [&](doc::DocView view, doc::CommitBuilder& builder) {
    edit::place_wire_label(view, label, distance, builder);
  });
}

void Drawing::set_block_locked(doc::BlockId block, bool expected) {
  author(gesture::edit_name::SET_BLOCK_LOCKED, [&](doc::DocView view, doc::CommitBuilder& builder) {
    // The lock is set only for a block that `edit::stands` accepts; otherwise the edit pushes
    // nothing.
    if (edit::stands(view.doc, block)) edit::set_locked(view.doc, block, expected, builder);
  });
}

void Drawing::remove(const DeleteRequest& request) {
  // Icons and deletable targets are gathered apart because icons are cleared by a different edit.
  std::vector<doc::BlockId> icons;
  std::vector<edit::Target> targets;
  const auto take = [&](shape::ShapeId id) {
    if (auto target = target_of(id)) targets.push_back(*target);
    else icons.push_back(*id.block());
  };
  // Route and pin ids become targets directly; shapes go through `take`, so a Shapes request can
  // hold both icons and deletable shapes.
  std::visit(doc::Overloaded{
                 [&](const DeleteRequest::Shape& s) { take(s.id); },
                 [&](const DeleteRequest::Route& r) { targets.emplace_back(r.id); },
                 [&](const DeleteRequest::Shapes& s) {
                   for (const shape::ShapeId id : s.ids) take(id);
                 },
                 [&](const DeleteRequest::Pins& p) {
                   for (const doc::PinId id : p.ids) targets.emplace_back(id);
                 },
             },
             request.which);

  // Each icon gets its own edit, and all of them are authored before the delete, so an icon is
  // cleared while its block may still stand.
  for (const doc::BlockId block : icons)
    author(gesture::edit_name::SHAPE_TARGETS,
           [&](doc::DocView view, doc::CommitBuilder& builder) { clear_icon(view.doc, block, builder); });
  // The delete is authored even when `targets` is empty, for example for a request naming only
  // icons.
  author(gesture::edit_name::DELETE,
         [&](doc::DocView view, doc::CommitBuilder& builder) { edit::selection(view, targets, builder); });
}

}  // namespace quernel::editor::widget
