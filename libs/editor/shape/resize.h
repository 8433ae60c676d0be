#pragma once
// Rectangle rules of a block resize: where its icon lands, how a drag locks
// to an aspect ratio, and how far its pins ride up when it shrinks.

#include <cstdint>
#include <optional>

#include "editor/render/resize_mode.h"
#include "geom/rect.h"

namespace quernel::editor::shape {

// The icon follows the block's centre, then is pulled back inside the new
// block on each axis (or centred on it when it does not fit). Its size never
// changes.
geom::Rect icon_rect_after_resize(const geom::Rect& icon, const geom::Rect& before,
                                  const geom::Rect& after);

// Snaps the dragged corner of `resized` onto the `ratio` (width / height)
// diagonal through the fixed corner of `bbox` when it lies within
// `threshold` pixels of it. Degenerate drags give nothing.
std::optional<geom::Rect> snap_resize_aspect(const geom::Rect& bbox, render::ResizeMode mode,
                                             const geom::Rect& resized, float ratio,
                                             float threshold);

// How many slots a block's pins ride up when the block is `height` px high:
// at most the empty rows above the lowest pin, just enough for the highest
// pin to fit when possible. The pins keep their spacing.
std::uint32_t resize_pin_shift(std::uint32_t lowest, std::uint32_t highest, float height);

// The rectangle moved (never shrunk) so that it lies within `bounds`; on an
// axis where it is larger than the bounds its start meets theirs.
geom::Rect contain_rect(const geom::Rect& rect, const geom::Rect& bounds);

// The resized rectangle with its dragged corner kept inside `bounds`; the
// opposite corner stays where it is.
geom::Rect clamp_resize_within(render::ResizeMode mode, const geom::Rect& resized, const geom::Rect& bounds);

// The rectangle spanned by the named corner of `r` moved by `offset` and the
// opposite corner, normalised; a NaN coordinate takes the moved value.
geom::Rect dragged_corner_rect(const geom::Rect& r, render::ResizeMode corner, geom::Vec2 offset);

}  // namespace quernel::editor::shape
