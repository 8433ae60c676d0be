#pragma once
// A block's icon: a picture drawn in a square box centred on the block,
// stored on the block record in free pixels. Icons ignore the lock flag.

#include "doc/asset.h"
#include "doc/commit.h"
#include "doc/fixed.h"
#include "doc/grid.h"
#include "doc/id.h"

namespace quernel::doc {
class Document;
}

namespace quernel::editor::edit {

// The icon box of a block on `rect`: a square of 0.6 times the block's
// shorter side, centred on it, formed in 32-bit float pixels (the size as
// (c + half) - (c - half), so that the box's far edges land where a drawing
// of the centre and half side puts them).
doc::ScreenRect icon_box(const doc::GridRect& rect);

// Gives the block the picture as its icon in the box above, filing the
// payload first when the document lacks it. Nothing (payload included) for
// an absent block, a payload the document cannot hold (`filable`), a box
// outside the screen range, or the same picture in the same box already.
void set_icon(const doc::Document& document, doc::BlockId block, const doc::Asset& asset,
              doc::CommitBuilder& builder);

// Clears the block's icon to the all-zero value; the payload stays filed.
// Nothing for an absent block or one whose icon is already all zero.
void delete_icon(const doc::Document& document, doc::BlockId block, doc::CommitBuilder& builder);

}  // namespace quernel::editor::edit
