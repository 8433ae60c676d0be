/*
 * gtest PrintTo hooks for the document's grid, waypoint, screen-rect and op-code values, so failed
 * expectations print them through debug_text. They live in the doc namespace so argument-dependent
 * lookup finds them.
 */
#pragma once
// Readable failure messages for document values in tests.

#include <ostream>

#include "doc/fixed.h"
#include "doc/grid.h"
#include "doc/op_codes.h"
#include "doc/waypoint.h"

namespace quernel::doc {

inline void PrintTo(const GridRect& r, std::ostream* os) { *os << debug_text(r); }
inline void PrintTo(GridPoint p, std::ostream* os) { *os << debug_text(p); }
inline void PrintTo(GridVec v, std::ostream* os) { *os << debug_text(v); }
inline void PrintTo(Waypoint w, std::ostream* os) { *os << debug_text(w); }
inline void PrintTo(const ScreenRect& r, std::ostream* os) { *os << debug_text(r); }
inline void PrintTo(const OpCodes& op, std::ostream* os) { *os << debug_text(op); }

}  // namespace quernel::doc
