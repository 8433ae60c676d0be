#pragma once
// Writing the stored corners of existing wires and the places of their
// labels. Nothing here routes: the corners come from the caller, solved.

#include <span>
#include <utility>
#include <vector>

#include "doc/commit.h"
#include "doc/fixed.h"
#include "doc/records.h"

namespace quernel::doc {
class Document;
struct DocView;
}

namespace quernel::editor::edit {

using SolvedRoute = std::pair<doc::RouteId, std::vector<doc::Waypoint>>;

// Stores the corners of the first solved entry for the wire, or none when
// no entry names it (the wire becomes bare). Pushes only a change, and
// nothing for an absent wire or corners outside the document extent.
void reroute(const doc::DocView& view, doc::RouteId wire, std::span<const SolvedRoute> solved,
             doc::CommitBuilder& builder);

// One re-solved wire: its new corners and the new arc length of each of
// its labels.
struct RouteEdit {
  std::vector<doc::Waypoint> corners;
  std::span<const std::pair<doc::RouteLabelId, doc::FracVal>> labels;
  doc::RouteId route;
};

// Writes the corners when they changed, then each listed label that sits on
// the edited wire and moved, in the given order. Labels of other wires and
// absent labels are skipped; an absent wire takes nothing, and nothing is
// written when a corner or a listed label's place would leave the extent.
void commit_route_edit(const doc::Document& document, RouteEdit edit, doc::CommitBuilder& builder);

// Moves one label to `distance` along its wire, when it is not there already
// and the place is within the extent.
void place_wire_label(const doc::DocView& view, doc::RouteLabelId label, doc::FracVal distance,
                      doc::CommitBuilder& builder);

}  // namespace quernel::editor::edit
