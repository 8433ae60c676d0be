/*
 * Renders coordinates and points as debug text, building a point's text from the text of its two
 * coordinates.
 */
#include "router/point.h"

#include <fmt/format.h>


namespace quernel::router {

std::string debug_text(CoordX x) { return fmt::format("CoordX({})", x.value); }
std::string debug_text(CoordY y) { return fmt::format("CoordY({})", y.value); }
std::string debug_text(Point p) {
  return fmt::format("Point {{ x: {}, y: {} }}", debug_text(p.x), debug_text(p.y));
}

}  // namespace quernel::router
