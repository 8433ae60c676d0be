// The router on the sample grid: n x n blocks of 8 x 8 cells at a pitch of
// 16 cells inside one enclosing block, each with inputs b0, b1 on the west
// side and outputs s, c on the east side, n input ports on the west boundary
// and n output ports on the east boundary, wired row by row. The geometry is
// made here directly, as the drawing layer would hand it to the router of
// the enclosing block's interior.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "geom/grid.h"
#include "router/builder.h"
#include "router/waypoint_route.h"

namespace {

using namespace quernel::router;

struct Rect {
  float x0, y0, x1, y1;
};

struct Wire {
  Point start;
  Point end;
};

struct Scope {
  RouterNGBuilder builder;
  std::vector<Wire> wires;  // in route order
};

using quernel::geom::grid::cells_of;
using quernel::geom::grid::cells_to_px;
using quernel::geom::grid::GRID_SIZE;
using quernel::geom::grid::pin_row;

Rect cells_rect(int x, int y, int w, int h) {
  return Rect{cells_to_px(x), cells_to_px(y), cells_to_px(x + w), cells_to_px(y + h)};
}

// The pin's zero-cost seed, one cell further out than its anchor.
void seed_pin(RouterNGBuilder& b, const Rect& shape, float ax, float ay) {
  const float cx = (shape.x0 + shape.x1) * 0.5f;
  const float px = ax >= cx ? ax + GRID_SIZE : ax - GRID_SIZE;
  b.seeds.push_back(ChannelSeed{cells_of(px), cells_of(ay), Cost{0}, false});
}

Scope make_scope(int n) {
  Scope scope;
  RouterNGBuilder& b = scope.builder;
  const auto grid_block = [](int r, int c) { return cells_rect(16 * c, 16 * r, 8, 8); };
  // Anchors of the grid blocks' pins: b0, b1 west slots 0, 1; s, c east slots 0, 1.
  const auto row = [](const Rect& r, int slot) { return CoordY{cells_of(pin_row(r.y0, static_cast<std::uint32_t>(slot)))}; };
  const auto west = [&](const Rect& r, int slot) { return Point{CoordX{cells_of(r.x0 - GRID_SIZE)}, row(r, slot)}; };
  const auto east = [&](const Rect& r, int slot) { return Point{CoordX{cells_of(r.x1 + GRID_SIZE)}, row(r, slot)}; };

  // Child blocks in id order, each with its pins' seeds.
  for (int r = 0; r < n; ++r) {
    for (int c = 0; c < n; ++c) {
      const Rect rect = grid_block(r, c);
      b.add_block(rect.x0, rect.y0, rect.x1, rect.y1);
      for (int slot = 0; slot < 2; ++slot) {
        seed_pin(b, rect, rect.x0 - GRID_SIZE, pin_row(rect.y0, static_cast<std::uint32_t>(slot)));
      }
      for (int slot = 0; slot < 2; ++slot) {
        seed_pin(b, rect, rect.x1 + GRID_SIZE, pin_row(rect.y0, static_cast<std::uint32_t>(slot)));
      }
    }
  }
  // Then the scope's ports: inputs attach on their right end, outputs on their left.
  std::vector<Point> in_anchor;
  std::vector<Point> out_anchor;
  for (int i = 0; i < n; ++i) {
    const Rect port = cells_rect(-9, 16 * i, 4, 2);
    b.add_block(port.x0, port.y0, port.x1, port.y1);
    seed_pin(b, port, port.x1 + GRID_SIZE, port.y0 + GRID_SIZE);
    in_anchor.push_back(point(cells_of(port.x1 + GRID_SIZE), cells_of(port.y0 + GRID_SIZE)));
  }
  for (int i = 0; i < n; ++i) {
    const Rect port = cells_rect(16 * n - 3, 16 * i, 4, 2);
    b.add_block(port.x0, port.y0, port.x1, port.y1);
    seed_pin(b, port, port.x0 - GRID_SIZE, port.y0 + GRID_SIZE);
    out_anchor.push_back(point(cells_of(port.x0 - GRID_SIZE), cells_of(port.y0 + GRID_SIZE)));
  }

  // Wires in creation order.
  const auto next = [n](int r) { return (r + 1) % n; };
  for (int r = 0; r < n; ++r) {
    scope.wires.push_back({in_anchor[r], west(grid_block(r, 0), 0)});
    scope.wires.push_back({in_anchor[r], west(grid_block(next(r), 0), 1)});
  }
  for (int r = 0; r < n; ++r) {
    for (int c = 0; c + 1 < n; ++c) {
      scope.wires.push_back({east(grid_block(r, c), 0), west(grid_block(r, c + 1), 0)});
      scope.wires.push_back({east(grid_block(r, c), 0), west(grid_block(r, c + 1), 1)});
    }
  }
  for (int r = 0; r < n; ++r) scope.wires.push_back({east(grid_block(r, n - 1), 0), out_anchor[r]});
  for (int r = 0; r < n; ++r) {
    for (int c = 0; c < n; ++c) scope.wires.push_back({east(grid_block(r, c), 1), west(grid_block(next(r), c), 1)});
  }
  return scope;
}

// Direction changes along a polyline, zero-length steps skipped.
int bends_of(const std::vector<LegPoint>& points) {
  int bends = 0;
  int last = -1;  // 0 horizontal, 1 vertical
  for (std::size_t i = 1; i < points.size(); ++i) {
    const Point a = points[i - 1].point;
    const Point b = points[i].point;
    if (a == b) continue;
    const int axis = a.y == b.y ? 0 : 1;
    if (last >= 0 && axis != last) ++bends;
    last = axis;
  }
  return bends;
}

std::int64_t length_of(const std::vector<LegPoint>& points) {
  std::int64_t cells = 0;
  for (std::size_t i = 1; i < points.size(); ++i) {
    const Point a = points[i - 1].point;
    const Point b = points[i].point;
    cells += std::llabs(std::int64_t{a.x.value} - b.x.value) + std::llabs(std::int64_t{a.y.value} - b.y.value);
  }
  return cells;
}

void BM_BuildScopeRouter(benchmark::State& state) {
  const Scope scope = make_scope(static_cast<int>(state.range(0)));
  std::size_t nodes = 0;
  std::size_t edges = 0;
  for (auto _ : state) {
    RouterNGBuilder b = scope.builder;
    ClosedRouter router = std::move(b).build_closed();
    nodes = router.lattice().graph.node_count();
    edges = router.lattice().graph.edge_count();
    benchmark::DoNotOptimize(router);
  }
  state.counters["nodes"] = static_cast<double>(nodes);
  state.counters["edges"] = static_cast<double>(edges);
}
BENCHMARK(BM_BuildScopeRouter)->Arg(10)->Arg(25)->Arg(50)->Unit(benchmark::kMillisecond);

void BM_RouteAllWires(benchmark::State& state) {
  const Scope scope = make_scope(static_cast<int>(state.range(0)));
  const WaypointPositions no_positions;
  std::int64_t bends = 0;
  std::int64_t length = 0;
  for (auto _ : state) {
    state.PauseTiming();
    RouterNGBuilder b = scope.builder;
    ClosedRouter router = std::move(b).build_closed();
    bends = 0;
    length = 0;
    state.ResumeTiming();
    for (const Wire& w : scope.wires) {
      const RouteRequest request{{}, no_positions, w.start, w.end, false};
      const std::vector<LegPoint> points = request.route(router);
      bends += bends_of(points);
      length += length_of(points);
    }
  }
  const double wires = static_cast<double>(scope.wires.size());
  state.counters["wires"] = wires;
  state.counters["bends/wire"] = static_cast<double>(bends) / wires;
  state.counters["cells/wire"] = static_cast<double>(length) / wires;
}
BENCHMARK(BM_RouteAllWires)->Arg(10)->Arg(25)->Arg(50)->Unit(benchmark::kMillisecond);

}  // namespace
