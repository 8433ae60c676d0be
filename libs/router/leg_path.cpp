/*
 * Builds the fallback L path for a leg: horizontal to xb at ya, then vertical to yb.
 */
#include "router/leg_path.h"

namespace quernel::router {

LegPath fallback_leg(std::int32_t xa, std::int32_t ya, std::int32_t xb, std::int32_t yb, Direction dir) {
  // The vertical move, when there is one, comes last and sets the arrival; otherwise the
  // horizontal move does, else `dir`.
  const Direction arrival = ya < yb   ? Direction::Down
                            : yb < ya ? Direction::Up
                            : xa < xb ? Direction::Right
                            : xb < xa ? Direction::Left
                                      : dir;
  return LegPath{{point(xa, ya), point(xb, ya), point(xb, yb)}, arrival};
}

}  // namespace quernel::router
