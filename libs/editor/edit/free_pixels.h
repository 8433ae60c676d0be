#pragma once
// The free-pixel geometry of images and icons: rectangles stored as
// fixed-point values, worked on in 32-bit float pixels.

#include "doc/fixed.h"
#include "geom/rect.h"

namespace quernel::editor::edit {

// The stored form of a pixel rectangle: its min corner and its extent
// (max - min in 32-bit float), each converted to fixed point.
doc::ScreenRect screen_rect(const geom::Rect& r);

// The box with each axis in ascending order, whichever corners it was given by.
geom::Rect normalised(geom::Rect box);

// Shifted by d in pixels. The size is taken as the difference of the corners
// and re-added to the new corner, exactly as a dragged picture lands. A NaN
// component does not move that axis.
doc::ScreenRect shifted(const doc::ScreenRect& r, geom::Vec2 d);

// The icon moved, per axis, back inside its block: centred on it when at
// least as large on that axis, otherwise moved by the least amount that
// brings it inside. Never shrunk.
geom::Rect held_inside(const geom::Rect& icon, const geom::Rect& block);

// Whether every value lies within the range a document file may hold
// (±2^48, that is ±16777216 px).
bool in_screen_range(const doc::ScreenRect& r);

}  // namespace quernel::editor::edit
