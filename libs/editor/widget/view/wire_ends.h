#pragma once
// The cells where wires' two pins anchor them (`ScopeView::anchor`, each
// point taken to its cell), asked for many wires at once: each block's
// shape is built once for all the wire ends on it, so a scope of many
// wires on few blocks costs its wires and pins, not their product.

#include <optional>
#include <span>
#include <vector>

#include "doc/grid.h"
#include "doc/id.h"
#include "editor/widget/wires/anchors.h"

namespace quernel::editor::widget {

struct ScopeView;

// A wire's two end cells; none for an end without an anchor.
struct WireEndCells {
  std::optional<doc::GridPoint> from;
  std::optional<doc::GridPoint> to;
  // Both ends, when both have one.
  std::optional<Anchors> both() const;
};

// The end cells of each wire, in order; a wire the read document lacks has
// neither.
std::vector<WireEndCells> wire_end_cells(const ScopeView& d, std::span<const doc::RouteId> ids);

}  // namespace quernel::editor::widget
