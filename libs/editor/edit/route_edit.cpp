/*
 * Turns solved or edited wire geometry into update op-codes on a commit builder, pushing only
 * values that differ from the stored records. Each entry point first looks up its record, checks
 * with `stands` that the fold would accept a patch, and checks with `in_extent` that the new
 * corners or arc lengths lie within the document extent. Any failed check returns before anything
 * is pushed, so a call never leaves a partial edit in the builder.
 */
#include "editor/edit/route_edit.h"

#include "doc/document.h"
#include "doc/doc_index.h"
#include "doc/op_codes.h"
#include "editor/edit/extent.h"
#include "editor/edit/standing.h"

namespace quernel::editor::edit {

void reroute(const doc::DocView& view, doc::RouteId wire, std::span<const SolvedRoute> solved,
             doc::CommitBuilder& builder) {
  const doc::Route* record = view.doc.route(wire);
  if (record == nullptr || !stands(view.doc, wire)) return;
  // The static empty list means "no solved entry". A wire missing from `solved` is compared
  // against nothing, so a wire that still has corners gets cleared.
  static const std::vector<doc::Waypoint> bare;
  const std::vector<doc::Waypoint>* corners = &bare;
  for (const auto& [id, list] : solved) {
    if (id == wire) {
      corners = &list;
      break;
    }
  }
  // Corner lists compare by length, then position and lock flag one by one.
  if (*corners == record->waypoints || !in_extent(*corners)) return;
  builder.push(doc::op::update(wire, doc::RouteUpdate::Waypoints{*corners}));
}

void commit_route_edit(const doc::Document& document, RouteEdit edit, doc::CommitBuilder& builder) {
  const doc::Route* record = document.route(edit.route);
  if (record == nullptr || !stands(document, edit.route) || !in_extent(edit.corners)) return;
  // Every label distance is checked before the first push, so a single out-of-extent label also
  // blocks the corner write.
  for (const auto& [id, distance] : edit.labels)
    if (!in_extent(distance)) return;
  if (edit.corners != record->waypoints)
    builder.push(doc::op::update(edit.route, doc::RouteUpdate::Waypoints{std::move(edit.corners)}));
  for (const auto& [id, distance] : edit.labels) {
    const doc::RouteLabel* label = document.route_label(id);
    if (label == nullptr || label->owner != edit.route || label->pos == distance) continue;
    builder.push(doc::op::update(id, doc::RouteLabelUpdate::Pos{distance}));
  }
}

void place_wire_label(const doc::DocView& view, doc::RouteLabelId label, doc::FracVal distance,
                      doc::CommitBuilder& builder) {
  const doc::RouteLabel* record = view.doc.route_label(label);
  if (record == nullptr || record->pos == distance || !in_extent(distance) || !stands(view.doc, label)) return;
  builder.push(doc::op::update(label, doc::RouteLabelUpdate::Pos{distance}));
}

}  // namespace quernel::editor::edit
