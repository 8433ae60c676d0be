#pragma once
// Readable failure messages for world geometry in tests.

#include <ostream>

#include "geom/pos2.h"
#include "geom/rect.h"

namespace quernel::geom {

inline void PrintTo(const Rect& r, std::ostream* os) { *os << debug_text(r, 4); }
inline void PrintTo(Pos2 p, std::ostream* os) { *os << debug_text(p, 4); }
inline void PrintTo(Vec2 v, std::ostream* os) { *os << debug_text(v, 4); }

}  // namespace quernel::geom
