// fuzz-seconds: 20
// Routers built from arbitrary blocks, seeds, points and costs (coordinates
// up to the 32-bit limits) must build, route, take wire costs and compare
// without crashing or hanging, and every leg must join its two ends. A
// window router over the same lists answers as the whole lattice, before
// and after a falling cost hands its lists to the whole lattice.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <vector>

#include "base/assert.h"
#include "router/builder.h"
#include "router/waypoint_route.h"
#include "router/window_router.h"

namespace {

using namespace quernel::router;

// Reads the input front to back; runs dry into zeros.
class Reader {
 public:
  Reader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  std::uint8_t byte() { return at_ < size_ ? data_[at_++] : 0; }
  bool empty() const { return at_ >= size_; }
  // Mostly small coordinates, sometimes anything at all.
  std::int32_t coord() {
    const std::uint8_t kind = byte();
    if (kind < 200) return static_cast<std::int32_t>(byte() % 64) - 16;
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v = (v << 8) | byte();
    std::int32_t out;
    std::memcpy(&out, &v, sizeof out);
    return out;
  }
  Cost cost() {
    const std::uint8_t kind = byte();
    if (kind < 220) return Cost{static_cast<std::int64_t>(kind) << 20};
    std::uint64_t v = 0;
    for (int i = 0; i < 8; ++i) v = (v << 8) | byte();
    std::int64_t out;
    std::memcpy(&out, &v, sizeof out);
    return Cost{out};
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};


}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Reader in(data, size);
  RouterNGBuilder b;
  for (int i = in.byte() % 12; i > 0; --i) b.add_block(in.coord(), in.coord(), in.coord(), in.coord());
  for (int i = in.byte() % 8; i > 0; --i) b.seeds.push_back({in.coord(), in.coord(), in.cost(), (in.byte() & 1) != 0});
  for (int i = in.byte() % 8; i > 0; --i) b.points.push_back(point(in.coord(), in.coord()));
  std::vector<Point> places = b.points;
  WindowRouter window{RouterNGBuilder(b)};
  // Whether the window router holds every wire cost the router holds: a
  // routed request lays its own, on the router alone.
  bool same_costs = true;
  ClosedRouter router = std::move(b).build_closed();
  const Fingerprint first = router.fingerprint();
  QUERNEL_ASSERT(std::is_sorted(first.points.begin(), first.points.end()), "the lattice points are sorted");

  const auto pick = [&]() -> Point {
    const std::uint8_t k = in.byte();
    if (!places.empty() && k % 2 == 0) return places[k / 2 % places.size()];
    const auto& nodes = router.lattice().node_set();
    if (!nodes.empty() && k % 3 == 0) return nodes[k % nodes.size()];
    return point(in.coord(), in.coord());
  };
  for (int step = 0; step < 24 && !in.empty(); ++step) {
    const Point a = pick();
    const Point z = pick();
    switch (in.byte() % 4) {
      case 0: {
        const auto dir = static_cast<Direction>(in.byte() % 5);
        if (same_costs) {
          const LegPath whole = router.route_leg(a.x.value, a.y.value, z.x.value, z.y.value, dir);
          const LegPath part = window.route_leg(a.x.value, a.y.value, z.x.value, z.y.value, dir);
          QUERNEL_ASSERT(part.points == whole.points && part.arrival == whole.arrival,
                         "a window router finds the leg the whole lattice finds");
        }
        const LegPath leg = route_leg_preferring_straight(router, a.x.value, a.y.value, z.x.value, z.y.value, dir);
        QUERNEL_ASSERT(!leg.points.empty() && leg.points.front() == a && leg.points.back() == z,
                       "a leg runs from its start to its end");
        for (std::size_t i = 1; i < leg.points.size(); ++i) {
          QUERNEL_ASSERT(leg.points[i].x == leg.points[i - 1].x || leg.points[i].y == leg.points[i - 1].y,
                         "a leg is axis-parallel");
        }
        break;
      }
      case 1:
        // Wires are laid axis-parallel.
        if (a.x == z.x || a.y == z.y) {
          const Cost c = in.cost();
          router.add_wire_cost(a.x.value, a.y.value, z.x.value, z.y.value, c);
          window.add_wire_cost(a.x.value, a.y.value, z.x.value, z.y.value, c);
        }
        break;
      case 2: {
        const WaypointPositions positions{{1, pick()}};
        const std::vector<std::uint64_t> ids{1};
        const bool no_bump = (in.byte() & 1) != 0;
        same_costs = same_costs && no_bump;
        const std::vector<LegPoint> route = RouteRequest{ids, positions, a, z, no_bump}.route(router);
        QUERNEL_ASSERT(route.size() >= 2 && route.front().point == a && route.back().point == z,
                       "a route runs from its start to its end");
        break;
      }
      default:
        QUERNEL_ASSERT(window.is_wire_blocked(a.x.value, a.y.value, z.x.value, z.y.value) ==
                           router.is_wire_blocked(a.x.value, a.y.value, z.x.value, z.y.value),
                       "a window router tells blocked legs as the whole lattice");
        router.wire_hugs_block(a.x.value, a.y.value, z.x.value, z.y.value);
        QUERNEL_ASSERT(window.is_node(a) == router.lattice().node_of(a).has_value() &&
                           window.is_node(z) == router.lattice().node_of(z).has_value(),
                       "a window router tells the whole lattice's nodes");
        break;
    }
  }
  const Fingerprint last = router.fingerprint();
  QUERNEL_ASSERT(last.points == first.points && last.edges.size() == first.edges.size(),
                 "laying wires leaves the lattice as it was");
  return 0;
}
