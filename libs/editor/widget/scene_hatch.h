#pragma once
// The hatch laid over every place where two shapes of a scope already
// overlap: 45-degree lines running down and to the right, 7.5 px apart,
// clipped exactly to the shared cells.

#include <cstddef>
#include <span>
#include <vector>

#include "doc/grid.h"
#include "geom/pos2.h"

namespace quernel::editor::widget {

inline constexpr float HATCH_SPACING = 7.5f;
// The most lines one drawing of a scope hatches. A file may stack thousands
// of huge blocks on one another; the hatch of such a pile would fill memory
// and show nothing more.
inline constexpr std::size_t HATCH_LINE_BUDGET = std::size_t{1} << 16;

struct HatchLine {
  geom::Pos2 from;
  geom::Pos2 to;
  friend bool operator==(const HatchLine&, const HatchLine&) = default;
};

// The lines over each overlap in turn, up to the budget.
std::vector<HatchLine> hatch_lines(std::span<const doc::GridRect> overlaps,
                                   std::size_t budget = HATCH_LINE_BUDGET);

}  // namespace quernel::editor::widget
