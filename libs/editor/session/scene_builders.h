#pragma once
// Sample sessions and the op-codes that build them: a session over a loaded
// document, the two wired blocks the movement and rider tests start from,
// and one op-code each for a block, a pin, an SVG asset, an icon and an
// image placed by pixel rectangles.

#include <cstdint>
#include <expected>
#include <optional>
#include <string>

#include "doc/document.h"
#include "doc/fold_error.h"
#include "doc/op_codes.h"
#include "doc/pin_slot.h"
#include "editor/session/scene.h"
#include "geom/rect.h"

namespace quernel::editor::session {

// A session holding the document's entities, assets, name and top block
// (under a stamp of its own), indexed, opened at the top block when it
// names one.
// The fold's refusal when the document's links do not hold together.
std::expected<Scene, doc::FoldError> lowered_scene(const doc::Document& document);

// Blocks b1 and b2 side by side at the root, pin p3 on b1's East edge and
// p4 on b2's West edge, and wire r5 from p3 to p4 with one unlocked corner
// at cell (20, 4).
Scene two_blocks_with_a_routed_waypoint();

// A block titled "c" on the cells of the rectangle, its height settled on
// the ladder; at the root when no parent is given.
doc::OpCodes block_in(doc::BlockId id, std::optional<doc::BlockId> parent, const geom::Rect& rect);

// A pin named `name` at the slot, its body the cells of the rectangle,
// facing Input with its tag hidden; a root port when no owner is given.
doc::OpCodes pin_at(doc::PinId id, std::optional<doc::BlockId> owner, std::string name, std::uint32_t offset,
                    doc::PinSide side, const geom::Rect& rect);

// Files the six bytes "<svg/>" as an SVG asset.
doc::OpCodes asset();

// Gives the block the "<svg/>" picture as its icon, boxed by the rectangle.
// It files no payload: a scene using it also holds `asset()`.
doc::OpCodes icon(doc::BlockId block, const geom::Rect& rect);

// An image of the "<svg/>" picture boxed by the rectangle.
doc::OpCodes image(doc::ImageId id, std::optional<doc::BlockId> owner, const geom::Rect& rect);

}  // namespace quernel::editor::session
