#pragma once
// Readable failure messages for the pointer tests: shape ids, hit targets,
// alignment lines and guides.

#include <ostream>

#include "editor/shape/shape_id.h"
#include "editor/testing/print.h"
#include "editor/widget/align/align_candidates.h"
#include "editor/widget/align/align_guides.h"
#include "editor/widget/hit/hit_target.h"

namespace quernel::editor::shape {
inline void PrintTo(ShapeId id, std::ostream* os) { *os << debug_text(id); }
}  // namespace quernel::editor::shape

namespace quernel::editor::widget {

inline void PrintTo(const HitTarget& t, std::ostream* os) { *os << debug_text(t); }

inline void PrintTo(const Candidate& c, std::ostream* os) {
  *os << (c.axis == GuideAxis::Vertical ? "x = " : "y = ") << c.pos << " [" << c.lo << ", " << c.hi << "] "
      << (c.kind == CandidateKind::Edge ? "Edge" : c.kind == CandidateKind::Center ? "Center" : "PinRow");
}

inline void PrintTo(const Guide& g, std::ostream* os) {
  *os << geom::debug_text(g.from, 4) << "-" << geom::debug_text(g.to, 4);
}

}  // namespace quernel::editor::widget
