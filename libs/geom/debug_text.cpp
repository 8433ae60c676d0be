/*
 * Formats points, vectors and rectangles as bracketed text with a chosen number of decimals; a
 * rectangle nests its two corners' text.
 */
#include <fmt/format.h>

#include "geom/pos2.h"
#include "geom/rect.h"

namespace quernel::geom {

std::string debug_text(Pos2 p, int precision) {
  return fmt::format("[{:.{}f} {:.{}f}]", p.x, precision, p.y, precision);
}

std::string debug_text(Vec2 v, int precision) {
  return fmt::format("[{:.{}f} {:.{}f}]", v.x, precision, v.y, precision);
}

std::string debug_text(const Rect& r, int precision) {
  return fmt::format("[{} - {}]", debug_text(r.min, precision), debug_text(r.max, precision));
}

}  // namespace quernel::geom
