#pragma once
// Picking pins with the pointer: the pin a wire end snaps to near its stub,
// and the pins whose stubs a marquee meets.

#include <optional>
#include <vector>

#include "doc/id.h"
#include "editor/widget/view/scope_view.h"
#include "geom/pos2.h"
#include "geom/rect.h"

namespace quernel::editor::widget {

// The first pin (topmost candidate block or port, then the block's pin
// order) that the point lies within ROUTE_HIT_MARGIN of: strictly nearer
// than that to the far end of its stub, where a wire attaches (on a block
// too short for its pins, at the row they ride up to), or inside its stub
// box at the stored row grown by that margin, edges included.
std::optional<doc::PinId> anchor_at_pos(const ScopeView& drawing, geom::Pos2 pos);

// The pins of the scope's child blocks whose stub boxes the marquee meets,
// even partly or at an edge: block by block in ascending id, each in its pin
// order. The scope's own ports are never selected.
std::vector<doc::PinId> pins_in_rect(const ScopeView& drawing, const geom::Rect& marquee);

}  // namespace quernel::editor::widget
