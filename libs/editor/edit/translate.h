#pragma once
// Moving one shape by a displacement already snapped by its caller.

#include "doc/commit.h"
#include "doc/grid.h"
#include "editor/edit/standing.h"
#include "editor/shape/shape_id.h"
#include "geom/pos2.h"

namespace quernel::doc {
class Document;
}

namespace quernel::editor::edit {

// What a translation applies: whole cells to everything stored on the grid,
// pixels to what is stored in free pixels (images and icons). The caller
// decides whether `px` is the snapped displacement or the raw pointer delta.
struct Delta {
  doc::GridVec cells{};
  geom::Vec2 px{};
  friend constexpr bool operator==(Delta, Delta) = default;
};

// Pushes the writes that move the shape by the delta: a block with its icon
// (the icon is not held inside here, the two move together), a port body
// (its slot stays), a text box, an area, an image, or an icon alone (held
// inside its block). No conflict test. Nothing for an absent entity, for an
// unchanged value, when a written value would leave the document extent, or
// when the record could not be written as it stands (an owner that is gone,
// a parent cycle).
void translate(const doc::Document& document, shape::ShapeId shape, const Delta& delta,
               doc::CommitBuilder& builder);

// translate, telling whether the shape fits the extent where it lands; when
// it does not, nothing was pushed.
bool try_translate(const doc::Document& document, shape::ShapeId shape, const Delta& delta,
                   doc::CommitBuilder& builder);
// The same for one shape of many, asking `standing` whether blocks stand.
bool try_translate(const doc::Document& document, shape::ShapeId shape, const Delta& delta,
                   doc::CommitBuilder& builder, BlockStanding& standing);

}  // namespace quernel::editor::edit
