/*
 * Gives each router value a PrintTo overload that writes a short readable form into the given
 * stream, for messages from failing tests.
 */
#include "router/testing/printing.h"

namespace quernel::router {

void PrintTo(const Point& p, std::ostream* os) { *os << "(" << p.x.value << ", " << p.y.value << ")"; }
void PrintTo(const Cost& c, std::ostream* os) { *os << debug_text(c); }
void PrintTo(const Direction& d, std::ostream* os) { *os << direction_name(d); }
void PrintTo(const ChannelSpan& s, std::ostream* os) {
  *os << "{" << s.cost.raw << ", " << s.lo << ", " << s.hi << "}";
}
// Writes the leg's kind with its ids, then a space, then the point, e.g. "Between(3, 7) (4, 2)";
// the chain of if constexpr makes each variant alternative print exactly one branch.
void PrintTo(const LegPoint& p, std::ostream* os) {
  std::visit(
      [&](const auto& leg) {
        using T = std::decay_t<decltype(leg)>;
        if constexpr (std::is_same_v<T, LegInto>) *os << "Into(" << leg.id << ")";
        if constexpr (std::is_same_v<T, LegBetween>) *os << "Between(" << leg.from << ", " << leg.to << ")";
        if constexpr (std::is_same_v<T, LegOut>) *os << "Out(" << leg.id << ")";
        if constexpr (std::is_same_v<T, LegDirect>) *os << "Direct";
      },
      p.leg);
  *os << " ";
  PrintTo(p.point, os);
}

}  // namespace quernel::router
