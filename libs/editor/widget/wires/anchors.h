#pragma once
// The two end cells of a wire, as the drawing layer derives them from the
// wire's pins: where its geometry starts and ends.

#include "doc/grid.h"

namespace quernel::editor::widget {

struct Anchors {
  doc::GridPoint start;
  doc::GridPoint end;
  friend constexpr bool operator==(Anchors, Anchors) = default;
};

}  // namespace quernel::editor::widget
